/*
 * Holds baked bitmap fonts against FreeType, which serves as the independent reference through
 * FreeTypeFace. The GeneratedFonts tests read font XML and page images from the data set on disk,
 * so they begin with QOR_REQUIRE_DATA_SET. The FontBaker tests bake in memory instead; two of them
 * pass the result through BmFontXml and CFontManager::ParseDescription into a CLabelObject, whose
 * sprites show where the glyphs really land. FreeType distances are mostly in 1/64 pixel, so they
 * are rounded to whole pixels before they are compared.
 */
#include "DataSet.h"
#include "FontBaker.h"
#include "PngFile.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/text/CFontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{
// Owns one FreeType library and one face opened from it, both released when the object leaves
// scope. A face that cannot be opened throws, so a test never goes on with a null face.
struct FreeTypeFace
{
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace(const std::string& path, int size)
    {
        // The library must be initialised before a face can be opened from it; the short circuit
        // skips FT_New_Face when that first step fails.
        if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0)
            throw std::runtime_error("cannot open " + path);
        // A width of 0 tells FreeType to use the height for both, so size is the em size in
        // pixels.
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    }
    ~FreeTypeFace()
    {
        // The face goes before the library: FT_Done_FreeType also destroys the faces still open,
        // and releasing the face after it would touch freed memory.
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
};

struct FontCase
{
    const char* name;
    const char* face;
    int size;
};

// The font names of xml/fonts.xml with the face and pixel size each is made from.
const FontCase kFonts[] = {
    {"arial_bold_36", "DejaVuSans-Bold.ttf", 36}, {"arial_bold_48", "DejaVuSans-Bold.ttf", 48},
    {"arial_bold_28", "DejaVuSans-Bold.ttf", 28}, {"arial_bold_24", "DejaVuSans-Bold.ttf", 24},
    {"arial_bold_18", "DejaVuSans-Bold.ttf", 18}, {"arial_24", "DejaVuSans.ttf", 24},
    {"arial_18", "DejaVuSans.ttf", 18},           {"serif_bold_36", "DejaVuSerif-Bold.ttf", 36},
};

// Reads an integer attribute, giving -99999 when it is absent. A plain 0 would let a missing
// offset or count agree with a true zero; this way the comparison fails.
int Attr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(-99999);
}
} // namespace

// Every glyph of every generated font agrees with FreeType's own rendering of
// the face: box, offsets, advance and the coverage stored in the page.
TEST(GeneratedFonts, GlyphMetricsAndPixelsMatchFreeType)
{
    QOR_REQUIRE_DATA_SET();
    for (const FontCase& fc : kFonts)
    {
        SCOPED_TRACE(fc.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((DataSetRoot() + "fonts/" + fc.name + ".xml").c_str()));
        const pugi::xml_node font = doc.first_child();
        // Takes the second child by position, so the name check below also pins the order of the
        // elements: one element, then common.
        const pugi::xml_node common = font.first_child().next_sibling();
        ASSERT_STREQ(common.name(), "common");
        const datagen::Image page = datagen::ReadPng(DataSetRoot() + "fonts/" + fc.name + "_0.png");
        EXPECT_EQ(Attr(common, "scaleW"), page.Width());
        EXPECT_EQ(Attr(common, "scaleH"), page.Height());
        EXPECT_EQ(Attr(font.child("info"), "size"), fc.size);

        FreeTypeFace ft(std::string(QOR_FONT_DIR) + "/" + fc.face, fc.size);
        const int base = Attr(common, "base");
        // Metrics are in 1/64 pixel, so adding 32 before the shift rounds to the nearest pixel:
        // 2730 becomes 2762 >> 6 = 43, where 2730 / 64 is 42.66.
        EXPECT_EQ(Attr(common, "lineHeight"), int((ft.face->size->metrics.height + 32) >> 6));

        int previous = -1, count = 0;
        for (const pugi::xml_node ch : font.child("chars").children("char"))
        {
            const int id = Attr(ch, "id");
            SCOPED_TRACE(id);
            // Starting from -1 lets an id of 0 pass, and the strict comparison refuses duplicates
            // as well as a wrong order.
            ASSERT_GT(id, previous) << "chars must ascend for the binary search";
            previous = id;
            ++count;
            // Renders 8-bit coverage into the face's single glyph slot. The next load overwrites
            // that slot, so g holds good for this pass only.
            ASSERT_EQ(FT_Load_Char(ft.face, FT_ULong(id), FT_LOAD_RENDER), 0);
            const FT_GlyphSlot g = ft.face->glyph;
            // The image starts at the pen: the left bearing is blank columns.
            const int lead = g->bitmap.width > 0 ? std::max(g->bitmap_left, 0) : 0;
            // With a left bearing of 2 and a 10 pixel bitmap the stored width is 12; with a
            // bearing of -1 it stays 10. A glyph without pixels, such as a space, must have width
            // 0 whatever its bearing.
            ASSERT_EQ(Attr(ch, "width"), g->bitmap.width > 0 ? lead + int(g->bitmap.width) : 0);
            ASSERT_EQ(Attr(ch, "height"), int(g->bitmap.rows));
            // FreeType counts bitmap_top upwards from the baseline while yoffset counts down from
            // the top of the line: base 34 and bitmap_top 26 give 8.
            EXPECT_EQ(Attr(ch, "yoffset"), base - g->bitmap_top);
            const int x = Attr(ch, "x"), y = Attr(ch, "y");
            // The page's alpha must equal FreeType's coverage byte for byte. Columns before lead
            // must be clear; after that, with lead 2, column 3 is bitmap column 1. Rows are
            // stepped by pitch, since a bitmap row may take more bytes than its width.
            for (int row = 0; row < int(g->bitmap.rows); ++row)
                for (int col = 0; col < Attr(ch, "width"); ++col)
                    ASSERT_EQ(page.Get(x + col, y + row).a,
                              col < lead ? 0 : g->bitmap.buffer[row * g->bitmap.pitch + col - lead])
                        << "pixel " << col << "," << row;
        }
        EXPECT_EQ(count, Attr(font.child("chars"), "count"));
        int kernings = 0;
        for (const pugi::xml_node k : font.child("kernings").children("kerning"))
        {
            FT_Vector v{};
            // The file names pairs by character code but FreeType kerns glyph indices, so both
            // codes are mapped through the face first.
            ASSERT_EQ(FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, FT_ULong(Attr(k, "first"))),
                                     FT_Get_Char_Index(ft.face, FT_ULong(Attr(k, "second"))),
                                     FT_KERNING_DEFAULT, &v),
                      0);
            // Kerning also comes in 1/64 pixel: -128 must be stored as -2.
            EXPECT_EQ(Attr(k, "amount"), int(std::lround(double(v.x) / 64.0)))
                << Attr(k, "first") << " " << Attr(k, "second");
            // A pair that rounds to nothing has no place in the file.
            EXPECT_NE(Attr(k, "amount"), 0);
            ++kernings;
        }
        // A font without pairs still needs a kernings element with count 0, because a missing one
        // reads as -99999.
        EXPECT_EQ(kernings, Attr(font.child("kernings"), "count"));
    }
}

// Checks that the list has as many distinct names as kFonts has entries, and that the description
// and texture of each entry exist on disk.
TEST(GeneratedFonts, FontListNamesEveryFontAndTheDefaultFont)
{
    QOR_REQUIRE_DATA_SET();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataSetRoot() + "xml/fonts.xml").c_str()));
    std::map<std::string, std::string> listed;
    for (const pugi::xml_node f : doc.first_child().children("font"))
    {
        // Keyed by name, so a name listed twice counts once in the size compared below.
        listed[f.attribute("name").value()] = f.attribute("descPath").value();
        EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + f.attribute("descPath").value()));
        EXPECT_TRUE(std::filesystem::exists(DataSetRoot() + f.attribute("texturePath").value()));
    }
    EXPECT_EQ(listed.count("arial_bold_36"), 1u);
    EXPECT_EQ(listed.size(), std::size(kFonts));
}

// A word laid out by the engine's label from a baked font puts every glyph
// where FreeType's own pen, with its kerning, puts it, and measures the sum
// of FreeType's advances; the space between words is the label's own.
TEST(FontBaker, LabelsSpaceWordsAsFreeTypeDoes)
{
    // The Cyrillic word is written with escapes so that it does not depend on the encoding of the
    // source file.
    const struct
    {
        const char* face;
        int size;
        const wchar_t* word;
    } cases[] = {
        {"DejaVuSans-Bold.ttf", 36, L"Annabelle"},  {"DejaVuSans-Bold.ttf", 28, L"Menu"},
        {"DejaVuSans-Bold.ttf", 24, L"14"},         {"DejaVuSans-Bold.ttf", 28, L"AVATAR"},
        {"DejaVuSans.ttf", 18, L"Wolfy"},           {"DejaVuSans.ttf", 24, L"\u0412\u0440\u0435\u043C\u044F"},
        {"DejaVuSerif-Bold.ttf", 36, L"Patchwork"}, {"DejaVuSans-Bold.ttf", 48, L"jigsaw"},
    };
    for (const auto& c : cases)
    {
        const std::string path = std::string(QOR_FONT_DIR) + "/" + c.face;
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
        const datagen::BakedFont baked = datagen::BakeFont(path, c.size, datagen::GameCharacterSet());
        pugi::xml_document doc;
        // The page name is only text in the description; this test writes no image.
        ASSERT_TRUE(doc.load_string(datagen::BmFontXml(baked, "page.png").c_str()));
        // Declared before the label that is given its address, so it is destroyed after it.
        QOR::FontDescription font;
        QOR::CFontManager::ParseDescription(doc, font);
        QOR::CLabelObject label("word");
        label.SetHotSpot(QOR::HS_UL);
        label.SetFont(&font, c.word);

        // FreeType's pen, with its kerning; a glyph reaching left of its pen
        // keeps the overhang in its image and moves the rest of the word right.
        FreeTypeFace ft(path, c.size);
        std::vector<int> expected;
        // The two sums are kept apart because a glyph's overhang moves only the glyphs after it.
        // With advances of 10 and a second glyph whose bitmap_left is -2, the places are 0, 10 and
        // 22, and the run is 32 wide.
        int pen = 0, overhang = 0;
        FT_UInt previous = 0;
        for (const wchar_t* p = c.word; *p; ++p)
        {
            const FT_UInt index = FT_Get_Char_Index(ft.face, FT_ULong(*p));
            FT_Vector k{};
            // The first letter has no left neighbour, so k stays zero and the pen does not move.
            if (previous)
                FT_Get_Kerning(ft.face, previous, index, FT_KERNING_DEFAULT, &k);
            pen += int(std::lround(double(k.x) / 64.0));
            ASSERT_EQ(FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER), 0);
            // Recorded after the kerning but before this glyph's own advance and overhang are
            // added.
            expected.push_back(pen + overhang);
            pen += int((ft.face->glyph->advance.x + 32) >> 6);
            overhang += std::max(-ft.face->glyph->bitmap_left, 0);
            previous = index;
        }
        std::vector<int> drawn;
        // Relies on the container holding one sprite per letter in reading order; comparing whole
        // vectors also catches a missing or extra sprite.
        for (QOR::CBaseObject* sprite : label.GetContainer()->GetChildren())
            drawn.push_back(int(sprite->GetPosition().x));
        EXPECT_EQ(drawn, expected);
        // The run's width includes the overhang, since that moved the end of the word too.
        EXPECT_EQ(label.GetRunWidth(0, int(expected.size())), float(pen + overhang));
    }
}

// Capitals and figures of a label centred on a point are centred on it.
TEST(FontBaker, CapitalsCentreOnAMidLabelsPoint)
{
    for (const char* face : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSerif-Bold.ttf"})
        for (int size : {18, 24, 28, 36, 48})
        {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(size));
            const datagen::BakedFont baked =
                datagen::BakeFont(std::string(QOR_FONT_DIR) + "/" + face, size, datagen::GameCharacterSet());
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_string(datagen::BmFontXml(baked, "page.png").c_str()));
            QOR::FontDescription font;
            QOR::CFontManager::ParseDescription(doc, font);
            // Neither hot spot nor position is set here, so the check covers the label's defaults.
            QOR::CLabelObject label("mid");
            label.SetFont(&font, L"H8");
            for (QOR::CBaseObject* sprite : label.GetContainer()->GetChildren())
            {
                // Adds up the container's place, the sprite's top edge and half its height: -18 +
                // 5 + 26 / 2 = 0 is exactly centred. One pixel either way is allowed for rounding.
                const float middle = label.GetContainer()->GetPosition().y + sprite->GetPosition().y +
                                     sprite->GetSize().y * 0.5f;
                EXPECT_LE(std::fabs(middle), 1.0f);
            }
        }
}

// Every glyph box must lie within the right and bottom edges of the page, and no two boxes may
// share a pixel.
TEST(FontBaker, PacksGlyphsWithoutOverlapCoveringLatinAndCyrillic)
{
    const datagen::BakedFont font = datagen::BakeFont(std::string(QOR_FONT_DIR) + "/DejaVuSans-Bold.ttf", 36,
                                                      datagen::GameCharacterSet());
    std::map<unsigned, const datagen::BakedGlyph*> byId;
    for (const auto& g : font.glyphs)
        byId[g.id] = &g;
    // Samples both alphabets and two characters outside their main runs: 0x451 lies past the basic
    // Russian letters, which end at 0x44F, and 0x2116 is the numero sign.
    for (unsigned id : {unsigned('A'), unsigned('z'), 0x416u, 0x451u, 0x2116u})
        EXPECT_EQ(byId.count(id), 1u) << id;
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const auto& a = font.glyphs[i];
        EXPECT_LE(a.x + a.width, font.page.Width());
        EXPECT_LE(a.y + a.height, font.page.Height());
        for (size_t j = i + 1; j < font.glyphs.size(); ++j)
        {
            const auto& b = font.glyphs[j];
            // A glyph without width takes no pixels, so its place on the page cannot collide with
            // anything.
            if (a.width == 0 || b.width == 0)
                continue;
            // Boxes are half open, so touching is allowed: one at x 0 with width 10 and one at x
            // 10 are apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            ASSERT_TRUE(apart) << a.id << " overlaps " << b.id;
        }
    }
}

// One ordinary character is asked for, so the path is what makes the bake fail.
TEST(FontBaker, MissingFaceIsAnError)
{
    EXPECT_THROW(datagen::BakeFont("/nonexistent/face.ttf", 20, {65}), std::runtime_error);
}
