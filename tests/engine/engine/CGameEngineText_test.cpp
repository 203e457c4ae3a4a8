/*
 * Starts the engine on a small set of resource files and checks what Load made of them: the font,
 * the string table's language and the window title. The configured locale and the language used
 * for strings may differ, so both are checked. The files must be written before the harness
 * starts, because start-up reads them.
 */
#include "QOR/engine/CGameEngine.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace QOR;

namespace
{
// Only localization/ru gets a file, so "ru" counts as present while another configured locale such
// as "de" falls back to "en" for strings.
void WriteTextData(const qortest::EngineHarness& harness, const std::string& locale)
{
    harness.WriteResource("xml/config.xml",
                          "<c><element id=\"locale\" type=\"string\" value=\"" + locale + "\"/></c>");
    harness.WriteResource("localization/ru/readme.txt", "ru");
    harness.WriteResource(
        "xml/fonts.xml",
        "<fonts><font name=\"f\" descPath=\"fonts/f.xml\" texturePath=\"fonts/f_0.png\"/></fonts>");
    harness.WriteResource("fonts/f.xml",
                          "<font><info size=\"30\"/><common lineHeight=\"33\" scaleW=\"8\" scaleH=\"8\"/>"
                          "<chars count=\"1\"><char id=\"65\"/></chars></font>");
    // The second row names the languages by column and later rows keep the key in the first cell.
    // With "en" in the third column and "ru" in the fourth, common_window_title gives "Title" or
    // the Cyrillic word, stored here as UTF-8 bytes.
    harness.WriteResource(
        "xml/strings.xml",
        "<Workbook><Worksheet><Table><Row/><Row><Cell/><Cell/><Cell><Data>en</Data></Cell>"
        "<Cell><Data>ru</Data></Cell></Row><Row><Cell><Data>common_window_title</Data></Cell>"
        "<Cell/><Cell><Data>Title</Data></Cell><Cell><Data>\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0</Data>"
        "</Cell></Row></Table></Worksheet></Workbook>");
}
} // namespace

TEST(CGameEngineText, LoadReadsFontsAndStringsAndTitlesTheWindow)
{
    const struct
    {
        const char* locale;
        const char* used;
        std::wstring title;
    } cases[] = {
        {"ru", "ru", L"\u0418\u0433\u0440\u0430"}, {"de", "en", L"Title"}, // no localization/de
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        qortest::EngineHarness harness;
        WriteTextData(harness, c.locale);
        harness.Start();
        CGameEngine& engine = harness.Engine();
        EXPECT_EQ(engine.m_FontManager.GetFont("f").m_GlyphCount, 1);
        EXPECT_EQ(engine.m_FontManager.GetFont("f").m_LineHeight, 33);
        EXPECT_EQ(engine.m_StringTable.GetLocale(), c.used);
        // Image paths keep the configured locale.
        EXPECT_EQ(engine.m_DisplayMetrics.GetLocale(), c.locale);
        wchar_t shown[64] = {};
        GetWindowTextW(harness.Window(), shown, 64);
        EXPECT_EQ(std::wstring(shown), c.title);
    }
}
