/*
 * Runs CFontManager on small font descriptions and font lists built as strings, and checks the
 * glyphs, metrics and kerning that come out. Fonts::Load puts a description and a one-entry list
 * into a resource tree, has the manager read the list and returns the parsed font, so most tests
 * are one Load followed by expectations. The test with several list entries fills the tree itself,
 * and the line height test hands a parsed document straight to ParseDescription. The expected
 * values pin down the edge cases: table counts that disagree with the content, zero scales, an
 * unusual element order and numbers outside the int range.
 */
#include "QOR/text/CFontManager.h"

#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <climits>
#include <cmath>
#include <string>

using namespace QOR;
using qortest::Printed;
using qortest::ResourceTree;

namespace
{
// The offsets and the advance default to 0, so tests about order or counts can give just an id and
// a rectangle.
std::string Char(int id, int x, int y, int w, int h, int xoff = 0, int yoff = 0, int adv = 0)
{
    return "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" xoffset=\"" + std::to_string(xoff) + "\" yoffset=\"" + std::to_string(yoff) +
           "\" xadvance=\"" + std::to_string(adv) + "\" page=\"0\" chnl=\"15\"/>";
}

// A description as BMFont-compatible tools write it.
std::string Description(const std::string& chars, const std::string& kernings = "",
                        const std::string& size = "36",
                        const std::string& common = "<common lineHeight=\"42.7\" base=\"34\" scaleW=\"256\" "
                                                    "scaleH=\"128\" pages=\"1\" packed=\"0\"/>")
{
    // The order inside font matters: info stands first and common second, and the parser finds the
    // common values by that place.
    return "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"Sans\" size=\"" + size +
           "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
           "padding=\"0,0,0,0\" spacing=\"1,1\"/>\n  " +
           common + "\n  <pages>\n    <page id=\"0\" file=\"f_0.png\"/>\n  </pages>\n  " + chars + "\n  " +
           kernings + "\n</font>\n";
}

struct Fonts
{
    // The manager holds a pointer to the tree's cache. Members are destroyed in reverse order, so
    // declaring the tree first keeps the cache alive until the manager is gone.
    ResourceTree tree;
    CFontManager fonts;
    Fonts() { fonts.SetResourceManager(&tree.cache); }

    // The name serves as list entry, file name and texture prefix: "f" gives fonts/f.xml and
    // fonts/f_0.png. The font comes back by reference from the manager, so the Fonts object must
    // outlive its use.
    FontDescription& Load(const std::string& description, const std::string& name = "f")
    {
        tree.Loose("fonts/" + name + ".xml", description);
        tree.Loose("xml/fonts.xml", "<fonts><font name=\"" + name + "\" descPath=\"fonts/" + name +
                                        ".xml\" texturePath=\"fonts/" + name + "_0.png\"/></fonts>");
        // Drops cached resources nobody holds, so a second Load under the same paths is not
        // answered with the earlier text.
        tree.cache.ReleaseUnused();
        fonts.LoadFonts("xml/fonts.xml");
        return fonts.GetFont(name);
    }
};
} // namespace

TEST(CFontManager, ReadsGlyphsMetricsAndKerningOfABMFontDescription)
{
    Fonts f;
    FontDescription& font = f.Load(
        Description("<chars count=\"2\">" + Char(65, 10, 20, 8, 16, 1, 5, 9) +
                        Char(66, 30, 40, 6, 12, -1, 3, 7) + "</chars>",
                    "<kernings count=\"1\"><kerning first=\"65\" second=\"66\" amount=\"-2\"/></kernings>"));

    // The sizes are asserted, not just expected, because the lines below index into the table.
    ASSERT_EQ(font.m_GlyphCount, 2);
    ASSERT_EQ(font.m_Glyphs.size(), 2u);
    const Glyph& a = font.m_Glyphs[0];
    EXPECT_EQ(a.m_Id, 65);
    EXPECT_EQ(a.m_Ordinal, 0);
    // The rectangle grows by half a texel on each side: left is (10 - 0.5) / 256, about 0.0371,
    // and right is (10 + 8 + 0.5) / 256, about 0.0723. Horizontal values divide by scaleW,
    // vertical ones by scaleH.
    EXPECT_FLOAT_EQ(a.m_UVLeft, 10.0f / 256 - 0.5f / 256);
    EXPECT_FLOAT_EQ(a.m_UVTop, 20.0f / 128 - 0.5f / 128);
    EXPECT_FLOAT_EQ(a.m_UVRight, 18.0f / 256 + 0.5f / 256);
    EXPECT_FLOAT_EQ(a.m_UVBottom, 36.0f / 128 + 0.5f / 128);
    EXPECT_EQ(a.m_Width, 8.0f);
    EXPECT_EQ(a.m_Height, 16.0f);
    EXPECT_EQ(a.m_Depth, 0.0f);
    EXPECT_EQ(a.m_XOffset, 1);
    EXPECT_EQ(a.m_YOffset, 5);
    EXPECT_EQ(a.m_XAdvance, 9);
    EXPECT_EQ(font.m_Glyphs[1].m_XOffset, -1);
    EXPECT_EQ(font.m_Glyphs[1].m_Ordinal, 1);

    // The description says 42.7; the fraction is dropped, not rounded up to 43.
    EXPECT_EQ(font.m_LineHeight, 42);
    EXPECT_EQ(font.m_HalfFontSize, 18);
    // A listed font whose description is missing ends up with these same two values, 1 and 8.
    EXPECT_EQ(font.m_LetterSpacing, 1.0f);
    EXPECT_EQ(font.m_SpaceSize, 8);
    EXPECT_EQ(font.m_TexturePath, "fonts/f_0.png");
    ASSERT_EQ(font.m_KerningCount, 1);
    EXPECT_EQ(font.m_KerningPairs[0].m_First, 65);
    EXPECT_EQ(font.m_KerningPairs[0].m_Second, 66);
    EXPECT_EQ(font.m_KerningPairs[0].m_Amount, -2);
}

// The halved size loses its fraction toward zero: -37 gives -18, where rounding down would give
// -19. An empty size reads as 0.
TEST(CFontManager, HalfSizeTruncatesTowardZero)
{
    const struct
    {
        const char* size;
        int half;
    } cases[] = {{"36", 18}, {"-36", -18}, {"37", 18}, {"-37", -18}, {"", 0}};
    for (const auto& c : cases)
    {
        Fonts f;
        EXPECT_EQ(f.Load(Description("<chars count=\"0\"/>", "", c.size)).m_HalfFontSize, c.half) << c.size;
    }
}

TEST(CFontManager, CommonElementIsTakenByPosition)
{
    Fonts f;
    // "common" first and "info" second: the scales come from "info", which has none.
    FontDescription& font = f.Load("<font><common lineHeight=\"40\" scaleW=\"256\" scaleH=\"256\"/>"
                                   "<info size=\"20\"/><chars count=\"1\">" +
                                   Char(65, 10, 10, 4, 4) + "</chars></font>");
    // The line height of 40 sits in the first child and is ignored, while the size of 20 is still
    // found in info and halved to 10.
    EXPECT_EQ(font.m_LineHeight, 0);
    EXPECT_EQ(font.m_HalfFontSize, 10);
    ASSERT_EQ(font.m_GlyphCount, 1);
    // A zero scale leaves the UVs at 0 rather than infinite.
    const Glyph& g = font.m_Glyphs[0];
    for (float uv : {g.m_UVLeft, g.m_UVTop, g.m_UVRight, g.m_UVBottom})
    {
        EXPECT_TRUE(std::isfinite(uv));
        EXPECT_EQ(uv, 0.0f);
    }
}

// The file lists 90, 65, 77 and the table holds 65, 77, 90. Ordinals are given by the sorted
// place, not by the place in the file.
TEST(CFontManager, GlyphsAreSortedByIdWithOrdinalsOfTheirPlaces)
{
    Fonts f;
    FontDescription& font = f.Load(Description("<chars count=\"3\">" + Char(90, 1, 1, 1, 1) +
                                               Char(65, 2, 2, 2, 2) + Char(77, 3, 3, 3, 3) + "</chars>"));
    ASSERT_EQ(font.m_GlyphCount, 3);
    EXPECT_EQ(font.m_Glyphs[0].m_Id, 65);
    // Each width equals the glyph's place in the file, so 2 at index 0 shows that the whole glyph
    // moved along with its id.
    EXPECT_EQ(font.m_Glyphs[0].m_Width, 2.0f);
    EXPECT_EQ(font.m_Glyphs[1].m_Id, 77);
    EXPECT_EQ(font.m_Glyphs[2].m_Id, 90);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(font.m_Glyphs[i].m_Ordinal, i);
}

// The table gets the larger of the declared count and the number of listed elements: "6" with
// three chars makes six entries, "1" makes three. Negative and unreadable counts fall back to what
// is listed.
TEST(CFontManager, TableCountsThatDisagreeWithTheListedElementsNeverOverrun)
{
    const std::string three = Char(65, 0, 0, 1, 1) + Char(66, 0, 0, 1, 1) + Char(67, 0, 0, 1, 1);
    const std::string twoPairs = "<kerning first=\"65\" second=\"66\" amount=\"1\"/>"
                                 "<kerning first=\"66\" second=\"67\" amount=\"2\"/>";
    const struct
    {
        const char* count; // nullptr: no count attribute
        int expected;      // listed elements: 3 chars, 2 pairs
        int expectedPairs;
    } cases[] = {
        {nullptr, 3, 2}, {"-5", 3, 2}, {"1", 3, 2}, {"3", 3, 3}, {"6", 6, 6}, {"junk", 3, 2},
    };
    for (const auto& c : cases)
    {
        // A null count leaves the attribute out entirely, which is a separate case from one that
        // holds no number.
        std::string count = c.count ? std::string(" count=\"") + c.count + "\"" : "";
        Fonts f;
        FontDescription& font = f.Load(Description("<chars" + count + ">" + three + "</chars>",
                                                   "<kernings" + count + ">" + twoPairs + "</kernings>"));
        SCOPED_TRACE(c.count ? c.count : "none");
        EXPECT_EQ(font.m_GlyphCount, c.expected);
        EXPECT_EQ(int(font.m_Glyphs.size()), c.expected);
        EXPECT_EQ(font.m_KerningCount, c.expectedPairs);
        EXPECT_EQ(int(font.m_KerningPairs.size()), c.expectedPairs);
        // Entries the file did not fill are zeroed and sort first.
        int filled = 0;
        for (const Glyph& g : font.m_Glyphs)
            filled += g.m_Id != 0;
        EXPECT_EQ(filled, 3);
        EXPECT_EQ(font.m_Glyphs.back().m_Id, 67);
        // With six entries the three zeroed ones stand in front, so the first width is 0. With
        // three entries the first is glyph 65, whose width is 1.
        EXPECT_EQ(font.m_Glyphs.front().m_Width, c.expected > 3 ? 0.0f : 1.0f);
    }
}

// A declared count is honoured up to kMaxTableEntries and capped above it, so limit + 1 gives
// limit. One char is listed, so the size comes from the attribute alone.
TEST(CFontManager, TableLimit)
{
    const int limit = CFontManager::kMaxTableEntries;
    for (int count : {limit - 1, limit, limit + 1})
    {
        Fonts f;
        FontDescription& font = f.Load(Description("<chars count=\"" + std::to_string(count) + "\">" +
                                                   Char(65, 0, 0, 1, 1) + "</chars>"));
        EXPECT_EQ(font.m_GlyphCount, std::min(count, limit)) << count;
    }
}

TEST(CFontManager, MissingDescriptionUnknownNameAndRepeatedName)
{
    Fonts f;
    f.tree.Loose("fonts/a.xml", Description("<chars count=\"1\">" + Char(65, 0, 0, 1, 1) + "</chars>"));
    f.tree.Loose("fonts/b.xml", Description("<chars count=\"2\">" + Char(65, 0, 0, 1, 1) +
                                            Char(66, 0, 0, 1, 1) + "</chars>"));
    f.tree.Loose("xml/fonts.xml", "<list>"
                                  "<font name=\"twice\" descPath=\"fonts/a.xml\" texturePath=\"a.png\"/>"
                                  "<font name=\"gone\" descPath=\"fonts/none.xml\" texturePath=\"n.png\"/>"
                                  "<font name=\"twice\" descPath=\"fonts/b.xml\" texturePath=\"b.png\"/>"
                                  "</list>");
    // The missing description is reported by its path, and loading goes on: the entry after it
    // still takes effect below.
    std::string printed = Printed([&] { f.fonts.LoadFonts("xml/fonts.xml"); });
    EXPECT_NE(printed.find("fonts/none.xml"), std::string::npos) << printed;

    // A listed font without a readable description still exists, with empty tables and zero
    // metrics but with its texture path and the default spacings.
    FontDescription& gone = f.fonts.GetFont("gone");
    EXPECT_EQ(gone.m_GlyphCount, 0);
    EXPECT_EQ(gone.m_KerningCount, 0);
    EXPECT_EQ(gone.m_LineHeight, 0);
    EXPECT_EQ(gone.m_HalfFontSize, 0);
    EXPECT_EQ(gone.m_LetterSpacing, 1.0f);
    EXPECT_EQ(gone.m_SpaceSize, 8);
    EXPECT_EQ(gone.m_TexturePath, "n.png");

    // The later entry of a repeated name wins: b.xml has two glyphs, a.xml one.
    EXPECT_EQ(f.fonts.GetFont("twice").m_GlyphCount, 2);
    EXPECT_EQ(f.fonts.GetFont("twice").m_TexturePath, "b.png");

    // A name the list does not have gives a blank font, without even the default spacings that
    // "gone" received.
    FontDescription& unknown = f.fonts.GetFont("unknown");
    EXPECT_TRUE(unknown.m_Glyphs.empty());
    EXPECT_EQ(unknown.m_LetterSpacing, 0.0f);
    EXPECT_EQ(unknown.m_SpaceSize, 0);
    EXPECT_TRUE(unknown.m_TexturePath.empty());
    // Two lookups of the unknown name must return the same object, not a fresh one each time.
    EXPECT_EQ(&f.fonts.GetFont("unknown"), &unknown);
}

TEST(CFontManager, LineHeightThatIsNoNumberReadsAsZeroAndHugeOnesAsTheLimits)
{
    struct Case
    {
        const char* text;
        int lineHeight;
    };
    // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs need a
    // fixed answer. NaN spellings give 0, values too large or too small give the nearest int
    // limit, and -7.9 is cut to -7.
    const Case cases[] = {{"nan", 0},
                          {"-nan", 0},
                          {"NAN(1)", 0},
                          {"inf", INT_MAX},
                          {"-inf", INT_MIN},
                          {"1e30", INT_MAX},
                          {"-2147483649", INT_MIN},
                          {"-7.9", -7}};
    for (const Case& c : cases)
    {
        pugi::xml_document document;
        // The info element is needed even though its size is not checked: it makes common the
        // second child, where the parser looks.
        std::string xml =
            std::string("<font><info size=\"20\"/><common lineHeight=\"") + c.text + "\"/></font>";
        ASSERT_TRUE(document.load_string(xml.c_str()));
        FontDescription font;
        CFontManager::ParseDescription(document, font);
        EXPECT_EQ(font.m_LineHeight, c.lineHeight) << c.text;
    }
}
