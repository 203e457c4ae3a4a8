/*
 * Checks how a label turns a text and a font description into one sprite per drawn character, and
 * where kerning, line breaks, hot spots and a maximum width put those sprites. Apart from the
 * layout test, the cases pass a FontDescription to SetFont, which lays the text out, and then read
 * the sprites back from the label's container. The expected positions are worked out by hand from
 * the metrics in TestFont, so a changed metric there shifts expectations across many cases. Labels
 * hold references into the texture cache of their world and have to be destroyed before it.
 */
#include "SpriteWorld.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/text/CFontManager.h"
#include "QOR/text/CStringTable.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
// The id is cut to 16 bits on the way into the glyph. UV ends of 1 reach the far edge of the
// texture, and as the test page is plain white, the drawn colour does not depend on which part of
// it a glyph samples.
Glyph MakeGlyph(wchar_t id, int xoffset, int yoffset, int xadvance, float w, float h)
{
    Glyph g;
    g.m_Id = uint16_t(id);
    g.m_XOffset = xoffset;
    g.m_YOffset = yoffset;
    g.m_XAdvance = xadvance;
    g.m_Width = w;
    g.m_Height = h;
    g.m_UVRight = 1.0f;
    g.m_UVBottom = 1.0f;
    return g;
}

// 'A' advances 1 + 9 (+1 spacing) = 11, 'b' 8 + 1 = 9 with kerning A-b of -2;
// 'C' 10 + 1, 'd' 7 + 1. Half size 10, line height 20.
FontDescription TestFont()
{
    FontDescription font;
    font.m_Glyphs = {MakeGlyph(L'A', 1, 2, 9, 10, 12), MakeGlyph(L'C', 0, 3, 10, 9, 11),
                     MakeGlyph(L'b', 0, 1, 8, 8, 13), MakeGlyph(L'd', 0, 1, 7, 7, 13)};
    // Ordinals repeat the list index, the same number the tests expect from GetGlyphIndices: 'b'
    // is the third entry, so it is reported as 2.
    for (std::size_t i = 0; i < font.m_Glyphs.size(); ++i)
        font.m_Glyphs[i].m_Ordinal = int(i);
    // The counts are stored beside the vectors, so a test that replaces a list must set its count
    // as well, as the metrics test at the end does.
    font.m_GlyphCount = 4;
    font.m_KerningPairs = {{'A', 'b', -2}};
    font.m_KerningCount = 1;
    font.m_LetterSpacing = 1.0f;
    font.m_HalfFontSize = 10;
    font.m_SpaceSize = 8;
    font.m_LineHeight = 20;
    font.m_TexturePath = "fonts/test_0.png";
    return font;
}

// Collects the sprites in child order, which the tests take to be text order without blanks. A
// child of another type would come out as null but still be counted. The pointers are borrowed
// from the label, so they are fetched anew after a change of text, font or hot spot.
std::vector<CGraphicsObject*> Glyphs(const CLabelObject& label)
{
    std::vector<CGraphicsObject*> out;
    for (CBaseObject* child : label.GetContainer()->GetChildren())
        out.push_back(dynamic_cast<CGraphicsObject*>(child));
    return out;
}

// Bundles the texture cache with the font. Tests declare it before the label or its parent, so
// reverse destruction order lets the label hand back its texture references while the cache still
// exists.
struct LabelWorld
{
    SpriteWorld world;
    FontDescription font = TestFont();
    explicit LabelWorld(bool gl = false, float w = 1024, float h = 768) : world(gl, w, h)
    {
        // The path has to match m_TexturePath in TestFont, otherwise the glyph sprites find no
        // texture.
        world.Png("fonts/test_0.png", 16, 16, 255, 255, 255);
    }
};
} // namespace

TEST(CLabelObject, TwoLinesAtTheUpperLeftHotSpot)
{
    LabelWorld w;
    CLabelObject label("l");
    label.SetHotSpot(HS_UL);
    label.SetFont(&w.font, L"Ab\nCd");
    std::vector<CGraphicsObject*> glyphs = Glyphs(label);
    ASSERT_EQ(glyphs.size(), 4u);
    // Worked from TestFont: 'b' stands at 11 - 2 = 9 because of the kerning, and the second line
    // is 20 lower, so 'C' lands at 20 + 3 = 23 and 'd' at 20 + 1 = 21. The x offset of 'A' counts
    // in its advance but does not move the sprite itself, which stays at 0.
    const Vector expected[] = {{0, 2, 0}, {9, 1, 0}, {0, 23, 0}, {11, 21, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(glyphs[i]->GetName(), "char");
        EXPECT_EQ(glyphs[i]->GetPosition(), expected[i]) << i;
        EXPECT_EQ(glyphs[i]->GetHotSpot(), HS_UL);
        EXPECT_EQ(glyphs[i]->GetTextureResource(), w.world.tree.cache.Find("fonts/test_0.png"));
    }
    EXPECT_EQ(glyphs[0]->GetSize(), Vector(10, 12, 0));
    // "Ab" measures 11 + 9 - 2 = 18, "Cd" 11 + 8 = 19.
    EXPECT_EQ(label.GetRunWidth(0, 2), 18.0f);
    EXPECT_EQ(label.GetRunWidth(3, 5), 19.0f);
    EXPECT_EQ(label.GetRunWidth(0, 5), 19.0f);
    EXPECT_EQ(label.GetRunWidth(2, 2), 0.0f);
    // The width is that of the widest line, 19. The height is one half font size plus a line
    // height per break, 10 + 20 = 30, not two full lines.
    EXPECT_EQ(label.GetSize(), Vector(19, 30, 0));
    EXPECT_EQ(label.GetText(), L"Ab\nCd");
    EXPECT_EQ(label.GetInitialText(), L"Ab\nCd");
    EXPECT_EQ(label.GetContainer()->GetParent(), &label);
}

// Pins how each hot spot splits the shift between glyph positions, the container's anchor and the
// container's position. Glyph x is 0, -w/2 or -w, and glyph y is 2 or 2 - 10 = -8. The rows are
// not symmetrical: HS_ML keeps the glyph at 2 and lifts the container by 20, while HS_MR moves the
// glyph and leaves the container at 0. A rule read off one side therefore cannot be carried over
// to the other.
TEST(CLabelObject, HotSpotTable)
{
    struct Case
    {
        int hotSpot;
        Vector firstGlyph; // 'A' of "Ab": w = 18, S = 10, yoffset 2
        int anchor;
        Vector container;
    };
    const Case cases[] = {
        {HS_UL, {0, 2, 0}, HS_UL, {0, 0, 0}},      {HS_MU, {-9, -8, 0}, HS_MU, {0, 0, 0}},
        {HS_UR, {-18, 2, 0}, HS_UR, {0, 0, 0}},    {HS_ML, {0, 2, 0}, HS_ML, {0, -20, 0}},
        {HS_MID, {-9, -8, 0}, HS_MID, {0, 0, 0}},  {HS_MR, {-18, -8, 0}, HS_MR, {0, 0, 0}},
        {HS_DL, {0, -8, 0}, HS_MID, {-9, -20, 0}}, {HS_MD, {-9, -8, 0}, HS_MID, {0, -20, 0}},
        {HS_DR, {-18, 2, 0}, HS_UR, {0, 0, 0}},    {HS_CUSTOM, {0, 2, 0}, HS_MID, {-4, -6, 0}},
    };
    LabelWorld w;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hotSpot);
        CLabelObject label("l");
        // The offset goes in with every hot spot, but only HS_CUSTOM shows it, negated, as the
        // container position (-4, -6). The other rows prove that it is ignored there.
        label.SetHotSpot(c.hotSpot, Vector(4, 6, 0));
        label.SetFont(&w.font, L"Ab");
        std::vector<CGraphicsObject*> glyphs = Glyphs(label);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(glyphs[0]->GetPosition(), c.firstGlyph);
        EXPECT_EQ(label.GetContainer()->GetAnchor(), c.anchor);
        EXPECT_EQ(label.GetContainer()->GetPosition(), c.container);
        EXPECT_EQ(label.GetSize(), Vector(18, 10, 0));
    }
}

// No hot spot is set, so this also covers the default, the middle. Two breaks lift the container
// by 2 * 20 / 2 = 20, and the height is 10 + 2 * 20 = 50. The third 'A' sits at y 2 - 10 + 40 =
// 32, and half its width, 5.5, is cut to 5.
TEST(CLabelObject, MidLabelRisesHalfALinePerBreak)
{
    LabelWorld w;
    CLabelObject label("l");
    label.SetFont(&w.font, L"A\nA\nA");
    EXPECT_EQ(label.GetContainer()->GetPosition(), Vector(0, -20, 0));
    EXPECT_EQ(label.GetSize(), Vector(11, 50, 0));
    EXPECT_EQ(Glyphs(label)[2]->GetPosition(), Vector(-5, 32, 0));
}

// Wrapping compares a running width with the limit and goes back to the last blank on the line
// once it is exceeded. In "A A A Ab" at 40, two letters and two blanks reach 38 and the third 'A'
// would make 49, so that letter opens the second line. In "AbAbAb" at 25 the third character would
// reach 31 and is dropped. The next line takes "bA" up to 20 and drops the last 'b' at 29, which
// leaves four glyphs.
TEST(CLabelObject, MaximumWidthBreaksAtBlanksAndCutsLongWords)
{
    struct Case
    {
        const char* what;
        std::wstring text;
        float maxWidth;
        int glyphs;
        std::vector<float> lineTops; // y of each line's glyphs, minus their yoffset
    };
    // Running widths: "Ab" 20 (kerning is not counted), "Ab Ab" 48.
    const Case cases[] = {
        {"fits", L"Ab Ab", 100, 4, {0, 0, 0, 0}},
        {"breaks at the blank", L"Ab Ab", 40, 4, {0, 0, 20, 20}},
        {"breaks at the last blank", L"A A A Ab", 40, 5, {0, 0, 20, 20, 20}},
        {"cuts a long word, dropping the character at the cut", L"AbAbAb", 25, 4, {0, 0, 20, 20}},
        {"no wrapping at 0", L"AbAbAb", 0, 6, {0, 0, 0, 0, 0, 0}},
        {"no wrapping below 0", L"Ab Ab", -5, 4, {0, 0, 0, 0}},
        {"line feeds still break", L"A\nA", 100, 2, {0, 20}},
    };
    LabelWorld w;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLabelObject label("l");
        label.SetHotSpot(HS_UL);
        // Set before SetFont, so that the first layout already wraps.
        label.SetMaxWidth(c.maxWidth);
        label.SetFont(&w.font, c.text);
        std::vector<CGraphicsObject*> glyphs = Glyphs(label);
        ASSERT_EQ(int(glyphs.size()), c.glyphs);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
        {
            // The sprite does not carry its character, so the height tells which y offset to take
            // off: 12 is 'A' with 2, 11 is 'C' with 3, and 13 is 'b' or 'd' with 1.
            float yoffset = glyphs[i]->GetSize().y == 12 ? 2.0f : glyphs[i]->GetSize().y == 11 ? 3.0f : 1.0f;
            EXPECT_EQ(glyphs[i]->GetPosition().y - yoffset, c.lineTops[i]) << i;
        }
        // Each line starts at the left edge: no blank is drawn at a line's start.
        for (std::size_t i = 1; i < glyphs.size(); ++i)
        {
            if (c.lineTops[i] != c.lineTops[i - 1])
            {
                EXPECT_EQ(glyphs[i]->GetPosition().x, 0.0f) << i;
            }
        }
    }
}

TEST(CLabelObject, EmptyTextMissingGlyphsAndBlanks)
{
    LabelWorld w;
    CLabelObject label("l");
    label.SetHotSpot(HS_UL);
    label.SetFont(&w.font, L"");
    EXPECT_TRUE(Glyphs(label).empty());
    // An empty text still counts as one line: no width, but the half font size as height.
    EXPECT_EQ(label.GetSize(), Vector(0, 10, 0));
    EXPECT_EQ(label.GetContainer()->GetPosition(), Vector(0, 0, 0));

    // Neither drawn nor measured; a carriage return is one of them.
    label.SetText(L"A?\r\tA");
    EXPECT_EQ(label.GetGlyphIndices(), (std::vector<int>{0, -1, -1, -1, 0}));
    ASSERT_EQ(Glyphs(label).size(), 2u);
    EXPECT_EQ(Glyphs(label)[1]->GetPosition().x, 11.0f);
    EXPECT_EQ(label.GetRunWidth(0, 5), 22.0f);

    // A blank advances the pen by the space size and trunc(letter spacing);
    // the measure counts the space size only. The kerning pair spans the blank
    // in both.
    label.SetText(L"A b");
    EXPECT_EQ(label.GetGlyphIndices(), (std::vector<int>{0, CLabelObject::kBlank, 2}));
    EXPECT_EQ(Glyphs(label)[1]->GetPosition().x, 11.0f + 9.0f - 2.0f);
    EXPECT_EQ(label.GetRunWidth(0, 3), 11.0f + 8.0f + 9.0f - 2.0f);
}

// A font without glyphs is taken over, but the layout stops before the new text is stored.
// GetInitialText has the requested text all the same. After the second switch the old text "A"
// remains, while FindGlyph already searches the empty font and returns null.
TEST(CLabelObject, FontWithoutGlyphsShowsNothingAndKeepsThePreviousText)
{
    LabelWorld w;
    FontDescription empty;
    CLabelObject label("l");
    label.SetFont(&empty, L"Ab");
    EXPECT_TRUE(Glyphs(label).empty());
    EXPECT_EQ(label.GetText(), L"");
    EXPECT_EQ(label.GetInitialText(), L"Ab");

    label.SetFont(&w.font, L"A");
    label.SetFont(&empty, L"Ab");
    EXPECT_EQ(label.GetText(), L"A");
    EXPECT_EQ(label.FindGlyph(L'A'), nullptr);
}

TEST(CLabelObject, FindGlyphAndKerning)
{
    LabelWorld w;
    CLabelObject label("l");
    label.SetFont(&w.font, L"");
    for (wchar_t c : {L'A', L'C', L'b', L'd'})
    {
        ASSERT_NE(label.FindGlyph(c), nullptr) << char(c);
        EXPECT_EQ(label.FindGlyph(c)->m_Id, c);
    }
    // Beyond 16 bits a character never matches the glyph of its low half.
    for (wchar_t c : {L'B', L'\0', wchar_t(0x10041), wchar_t(0xFFFF)})
        EXPECT_EQ(label.FindGlyph(c), nullptr);
    // Kerning depends on the order of the pair. Only A followed by b is listed, so b followed by A
    // yields 0.
    EXPECT_EQ(label.GetKerning('A', 'b'), -2.0f);
    EXPECT_EQ(label.GetKerning('b', 'A'), 0.0f);
}

// A new layout replaces the sprites, so an unchanged pointer shows that none took place. HS_MID is
// what the label starts with, hence setting it changes nothing.
TEST(CLabelObject, HotSpotChangeLaysOutAgainOnlyWhenTheTypeChanges)
{
    LabelWorld w;
    CLabelObject label("l");
    label.SetFont(&w.font, L"Ab");
    CBaseObject* first = Glyphs(label)[0];
    label.SetHotSpot(HS_MID);
    EXPECT_EQ(Glyphs(label)[0], first);
    label.SetHotSpot(HS_UL);
    EXPECT_EQ(Glyphs(label)[0]->GetPosition(), Vector(0, 2, 0));
}

// Guards against applying alpha twice, once in the label and again in its glyphs, which would turn
// 128 into about 64. Glyphs created by a later SetText must pick up the colour that is already
// set, and a parent's alpha has to come through as well.
TEST(CLabelObject, AlphaReachesTheGlyphsOnce)
{
    LabelWorld w;
    CBaseObject parent("p");
    auto* label = new CLabelObject("l");
    parent.AddChild(label);
    label->SetFont(&w.font, L"Ab");
    Color half;
    half.a = 128;
    half.r = 200;
    label->SetColor(half);
    for (CGraphicsObject* g : Glyphs(*label))
    {
        EXPECT_EQ(g->GetColor().a, 128);
        EXPECT_EQ(g->GetColor().r, 200);
    }
    label->SetText(L"Cd");
    for (CGraphicsObject* g : Glyphs(*label))
        EXPECT_EQ(g->GetColor().a, 128);

    // Through a parent: the label's own alpha is full, the parent's is 128.
    label->SetColor(Color());
    parent.SetColor(half);
    for (CGraphicsObject* g : Glyphs(*label))
        EXPECT_EQ(g->GetColor().a, 128);
}

// Draws white glyphs at alpha 128 over black, so a covered pixel reads about 128 in each colour
// channel and the lowest byte is enough. The tolerance of 3 leaves room for rounding in the blend.
// The two zero probes lie in the gap of the blank, between x -90 and -80, and above the top of the
// glyphs at y -48.
TEST(CLabelObject, DrawsGlyphQuadsAtHalfAlpha)
{
    LabelWorld w(true, 512, 384);
    if (!w.world.harness.Ready())
        QOR_SKIP_OR_FAIL("no OpenGL device");
    CLabelObject label("l");
    label.SetHotSpot(HS_UL);
    label.SetPositionF(-100, -50, 0);
    label.SetFont(&w.font, L"A C");
    // Alpha is the first argument of this constructor.
    label.SetColor(Color(128.0f, 255.0f, 255.0f, 255.0f));

    w.world.harness.render.BeginFrame();
    label.Draw();
    w.world.harness.EndFrame();
    auto grey = [](uint32_t pixel) { return int(pixel & 0xFF); };
    // 'A' covers x -100..-90, y -48..-36; 'C' starts 11 + 9 further right.
    EXPECT_NEAR(grey(w.world.harness.PixelAt(-95, -42)), 128, 3);
    EXPECT_NEAR(grey(w.world.harness.PixelAt(-76, -42)), 128, 3);
    EXPECT_EQ(grey(w.world.harness.PixelAt(-85, -42)), 0);
    EXPECT_EQ(grey(w.world.harness.PixelAt(-95, -60)), 0);
}

// Builds a label from layout XML, with its font found by name in the font manager and its text
// taken from the string table when it starts with '#'. A bare '#' or an unknown key gives
// "default_text". The font file names no letter spacing or space size, so the expected 1 and 8 are
// defaults.
TEST(CLabelObject, LoadsFromALayoutWithStringTableTexts)
{
    LabelWorld w;
    w.world.tree.Loose(
        "fonts/test.xml",
        "<font><info size=\"20\"/><common lineHeight=\"20\" scaleW=\"16\" scaleH=\"16\"/>"
        "<chars count=\"2\"><char id=\"65\" width=\"10\" height=\"12\" xoffset=\"1\" xadvance=\"9\"/>"
        "<char id=\"98\" width=\"8\" height=\"13\" xadvance=\"8\"/></chars></font>");
    w.world.tree.Loose(
        "xml/fonts.xml",
        "<fonts><font name=\"test\" descPath=\"fonts/test.xml\" texturePath=\"fonts/test_0.png\"/></fonts>");
    w.world.tree.Loose("localization/en/x.txt", "x");
    // The second row names the languages and the later rows hold a key in the first cell. "en"
    // stands in the third column, so the text for "greeting" is read from the third cell too.
    w.world.tree.Loose(
        "xml/strings.xml",
        "<Workbook><Worksheet><Table><Row/><Row><Cell/><Cell/><Cell><Data>en</Data></Cell></Row>"
        "<Row><Cell><Data>greeting</Data></Cell><Cell/><Cell><Data>Ab bA</Data></Cell></Row>"
        "</Table></Worksheet></Workbook>");
    CFontManager& fonts = *GetEngineFontManager();
    CStringTable& strings = *GetEngineStringTable();
    fonts.SetResourceManager(&w.world.tree.cache);
    strings.SetResourceManager(&w.world.tree.cache);
    strings.SetFileSystem(&w.world.tree.fs);
    fonts.LoadFonts("xml/fonts.xml");
    strings.Load("xml/strings.xml", "en");

    struct Case
    {
        const char* attributes;
        std::wstring text;
        float letterSpacing;
        int spaceSize;
        float maxWidth;
    };
    const Case cases[] = {
        {R"(text="#greeting")", L"Ab bA", 1.0f, 8, 0},
        {R"(text="#")", L"default_text", 1.0f, 8, 0},
        {R"(text="#nothing")", L"default_text", 1.0f, 8, 0},
        {"text=\"\xD0\x94 A\"", L"\u0414 A", 1.0f, 8, 0},
        {R"(text="A b" letter_spacing="2.5" space_size="12.9" max_width="30")", L"A b", 2.5f, 12, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        pugi::xml_document doc;
        std::string xml =
            std::string("<s><object type=\"label\" id=\"t\" font=\"test\" hot_spot=\"HS_UL\" ") +
            c.attributes + "/></s>";
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        CBaseObject root("root");
        EXPECT_EQ(Printed([&] { root.LoadFromXml(doc.first_child().first_child(), &root); }), "");
        auto* label = dynamic_cast<CLabelObject*>(root.GetChild("t"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), c.text);
        EXPECT_EQ(label->GetInitialText(), c.text);
        EXPECT_EQ(label->GetLetterSpacing(), c.letterSpacing);
        EXPECT_EQ(label->GetSpaceSize(), c.spaceSize);
        EXPECT_EQ(label->GetMaxWidth(), c.maxWidth);
        EXPECT_EQ(label->GetHalfFontSize(), 10);
        EXPECT_TRUE(label->IsMouseTransparent());
        // The spacing of 2.5 counts as 2 here: 'A' takes 1 + 9 + 2 = 12, the blank 12 and 'b' 8 +
        // 2 = 10, which makes 34 and exceeds 30. This font gives 'b' no y offset, so it lands at
        // exactly 20.
        if (c.maxWidth > 0)
        {
            // "A b" at spacing 2.5 with blanks of 12 runs to 34 at the "b" and
            // breaks at the blank.
            std::vector<CGraphicsObject*> glyphs = Glyphs(*label);
            ASSERT_EQ(glyphs.size(), 2u);
            EXPECT_EQ(glyphs[1]->GetPosition(), Vector(0, 20, 0));
        }
    }
    // Both managers belong to the engine and outlive this test, while the cache and file system
    // they point to end with the local world. They have to be detached before it goes.
    fonts.SetResourceManager(nullptr);
    strings.SetResourceManager(nullptr);
    strings.SetFileSystem(nullptr);
    strings.Parse(pugi::xml_node());
}

// Counts references instead of looking at sprites. "Ab" needs 1 + 2 = 3, the shorter "A" needs 1 +
// 1 = 2 because the second SetFont gives back the old ones first or afterwards, and a destroyed
// label leaves 0.
TEST(CLabelObject, TextureReferencesAreGivenBack)
{
    LabelWorld w;
    {
        CLabelObject label("l");
        label.SetFont(&w.font, L"Ab");
        // The label's own and one per glyph sprite.
        EXPECT_EQ(w.world.Refs("fonts/test_0.png"), 3);
        label.SetFont(&w.font, L"A");
        EXPECT_EQ(w.world.Refs("fonts/test_0.png"), 2);
    }
    EXPECT_EQ(w.world.Refs("fonts/test_0.png"), 0);
    // A label whose font never came still deletes its container.
    CLabelObject bare("bare");
}

// Feeds the integer limits into every metric, so that adding an offset to an advance would already
// leave the int range, which is undefined behaviour in C++. The hot spots cover the different ways
// a position is derived from width and height.
TEST(CLabelObject, MetricsNearTheIntLimitsAreCutToThemInsteadOfOverflowing)
{
    struct Case
    {
        const char* what;
        int metric; // every offset, advance, space size and the line height
        float width;
    };
    const Case cases[] = {{"huge", INT_MAX, float(INT_MAX)}, {"hugely negative", INT_MIN, 0.0f}};
    const int hotSpots[] = {HS_UL, HS_UR, HS_MID, HS_MR, HS_DL, HS_ML};
    for (const Case& c : cases)
    {
        LabelWorld w;
        w.font.m_Glyphs = {MakeGlyph(L'A', c.metric, c.metric, c.metric, 10, 12)};
        w.font.m_GlyphCount = 1;
        // The pair from TestFont names 'b', which this one-glyph font no longer has.
        w.font.m_KerningPairs.clear();
        w.font.m_KerningCount = 0;
        w.font.m_SpaceSize = c.metric;
        w.font.m_LineHeight = c.metric;
        w.font.m_HalfFontSize = c.metric;
        for (int hotSpot : hotSpots)
        {
            SCOPED_TRACE(std::string(c.what) + " at hot spot " + std::to_string(hotSpot));
            CLabelObject label("l");
            label.SetHotSpot(hotSpot);
            label.SetFont(&w.font, L"A A\nA");
            // A sum that is too large stops at INT_MAX, and a negative one is measured as 0.
            EXPECT_EQ(label.GetRunWidth(0, 3), c.width);
            ASSERT_EQ(Glyphs(label).size(), 3u);
            for (CGraphicsObject* glyph : Glyphs(label))
            {
                Vector at = glyph->GetPosition();
                EXPECT_TRUE(at.x >= float(INT_MIN) && at.x <= float(INT_MAX)) << at.x;
                // Vertical positions may reach twice the int range, unlike the horizontal ones,
                // which have to stay within it.
                EXPECT_TRUE(at.y >= 2.0f * float(INT_MIN) && at.y <= 2.0f * float(INT_MAX)) << at.y;
            }
        }
    }
}
