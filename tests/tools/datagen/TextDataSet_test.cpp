// The generated fonts and string table as the engine's load step reads them:
// the window title, every key's text in every locale, and a glyph of the
// default font for every character those texts use.
#include "DataSet.h"

#include "support/EngineHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace
{
// Collects the string ids from the first cell of the sheet's rows. A file that cannot be read
// gives an empty list, which the test rejects before its loops could pass without checking
// anything.
std::vector<std::string> Keys()
{
    pugi::xml_document document;
    document.load_file((DataSetRoot() + "xml/strings.xml").c_str());
    std::vector<std::string> keys;
    int position = 0;
    for (pugi::xml_node row : document.document_element().child("Worksheet").child("Table").children("Row"))
    {
        pugi::xml_node first = row.child("Cell");
        // The first two rows are skipped. The counter stands first in the condition so that it
        // advances for every row, whatever the other tests say. Rows with a merged first cell or
        // an empty one carry no key.
        if (position++ >= 2 && !first.attribute("ss:MergeAcross") && *first.child("Data").child_value())
            keys.push_back(first.child("Data").child_value());
    }
    return keys;
}

bool HasGlyph(const QOR::FontDescription& font, wchar_t c)
{
    for (const QOR::Glyph& g : font.m_Glyphs)
        if (g.m_Id == c)
            return true;
    return false;
}
} // namespace

TEST(TextDataSet, TitleTextsAndGlyphsOfTheGeneratedData)
{
    QOR_REQUIRE_DATA_SET();
    qortest::EngineHarness harness;
    // The copy must come before Start, which loads the resources. Overwriting is needed because
    // fs::copy otherwise fails on a file the harness folder already holds.
    fs::copy(DataSetRoot(), harness.ResourcesDir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    QOR::CGameEngine& engine = harness.Engine();
    const std::string printed = qortest::Printed([&] { harness.Start(); });
    EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;

    const std::wstring title = engine.m_StringTable.GetString("common_window_title");
    EXPECT_NE(title, L"default_text");
    wchar_t shown[256] = {};
    // The limit of 256 includes the closing zero, so a title of up to 255 characters is compared
    // whole.
    GetWindowTextW(harness.Window(), shown, 256);
    EXPECT_EQ(std::wstring(shown), title);

    const QOR::FontDescription& font = engine.m_FontManager.GetFont("arial_bold_36");
    ASSERT_GT(font.m_GlyphCount, 0);
    EXPECT_GT(font.m_LineHeight, 0);
    const std::vector<std::string> keys = Keys();
    ASSERT_FALSE(keys.empty());
    for (const char* locale : {"en", "ru"})
    {
        engine.m_StringTable.SetLocale(locale);
        // A set names each missing character once per locale, however many texts use it, and its
        // first element is the lowest code.
        std::set<wchar_t> missing;
        for (const std::string& key : keys)
        {
            const std::wstring text = engine.m_StringTable.GetString(key);
            EXPECT_NE(text, L"!no_text!") << key << " " << locale;
            EXPECT_NE(text, L"default_text") << key << " " << locale;
            for (wchar_t c : text)
                if (c != L' ' && c != L'\n' && !HasGlyph(font, c))
                    missing.insert(c);
        }
        EXPECT_TRUE(missing.empty()) << locale << ": " << missing.size()
                                     << " characters without a glyph, first U+" << std::hex
                                     << int(missing.empty() ? 0 : *missing.begin());
    }
}
