/*
 * Panels are put together from nine 16 x 16 slices, and the tests check how many child sprites
 * result and where each one sits. A panel is built either by a direct call or from a layout
 * element, and its children are then read back in order. That order matters, because the tests
 * find slices by index: four corners, a top and bottom pair per column, a left and right pair per
 * row, then the middle. Other cases cover stretching, rebuilding, a corner without size and the
 * cap on tiles.
 */
#include "WidgetFixtures.h"

#include "QOR/gui/CAssembledObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

using namespace QOR;
using qortest::LoadElement;
using qortest::SpriteWorld;

namespace
{
// These are the file names without extension. A panel's children follow the same order of kinds.
const char* const kSlices[] = {"ul", "ur", "dl", "dr", "mu", "md", "ml", "mr", "mid"};

class AssembledTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSinTable();
        for (const char* slice : kSlices)
            world.Png(std::string("ui/panel/") + slice + ".png", 16, 16, 200, 100, 0);
    }
    // name, as-set position and size of each child, in order.
    struct Slice
    {
        std::string name;
        Vector position, size, scale;
    };
    // Copies the values out of the children, so a failed check can be read without following
    // pointers into the panel.
    static std::vector<Slice> Slices(CBaseObject& panel)
    {
        std::vector<Slice> slices;
        for (CBaseObject* child : panel.GetChildren())
            slices.push_back({child->GetName(), child->GetPosition(), child->GetSize(), child->GetScale()});
        return slices;
    }
    SpriteWorld world;
};
} // namespace

TEST_F(AssembledTest, TiledPanelsCoverTheirSizeWithTheLastTileCut)
{
    struct Case
    {
        float w, h;
        Vector size;
        std::size_t children;
        int columns, rows;
        float lastWidth, lastHeight;
    };
    // The two corners use up 32 of each side and tiles of 16 fill the rest. A width of 56 leaves
    // 24, which is one whole tile and one cut to 8. 33 x 36 leaves 1 and 4, giving one narrow
    // column, one low row and one middle tile. 10 x 10 is too small for the corners and grows to
    // 32 x 32.
    const std::vector<Case> cases = {
        {10, 10, {32, 32, 0}, 4, 0, 0, 0, 0},
        {56, 32, {56, 32, 0}, 8, 2, 0, 8, 0},    // 2 cw + 1.5 cw
        {64, 48, {64, 48, 0}, 12, 2, 1, 16, 16}, // whole tiles only
        {33, 36, {33, 36, 0}, 4 + 2 + 2 + 1, 1, 1, 1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        CAssembledObject panel("p");
        panel.Build(c.w, c.h, "ui/panel", false);
        EXPECT_EQ(panel.GetSize(), c.size);
        std::vector<Slice> slices = Slices(panel);
        ASSERT_EQ(slices.size(), c.children);
        EXPECT_EQ(slices[0].name, "ui/panel/ul.png");
        EXPECT_EQ(slices[3].name, "ui/panel/dr.png");
        if (c.columns > 0)
        {
            // Columns come in pairs after the four corners, top first, so the last top tile is two
            // places further for each earlier column and its bottom partner follows it.
            const Slice& lastTop = slices[4 + 2 * std::size_t(c.columns - 1)];
            EXPECT_EQ(lastTop.position, Vector(16.0f * float(c.columns), 0, 0));
            EXPECT_FLOAT_EQ(lastTop.size.x, c.lastWidth);
            EXPECT_FLOAT_EQ(slices[5 + 2 * std::size_t(c.columns - 1)].size.x, c.lastWidth);
        }
        if (c.rows > 0)
        {
            // Row pairs start after all the column pairs, left before right.
            const Slice& lastLeft = slices[4 + 2 * std::size_t(c.columns) + 2 * std::size_t(c.rows - 1)];
            EXPECT_EQ(lastLeft.position, Vector(0, 16.0f * float(c.rows), 0));
            EXPECT_FLOAT_EQ(lastLeft.size.y, c.lastHeight);
        }
        if (c.columns > 0 && c.rows > 0)
        {
            // The middle tile in the last column and row is the last child, and it is cut both
            // ways.
            EXPECT_EQ(slices.back().size, Vector(c.lastWidth, c.lastHeight, 0));
        }
    }
}

TEST_F(AssembledTest, SlicesSitInTheirCornersOfThePanel)
{
    CAssembledObject panel("p");
    panel.SetPositionF(100, 50, 0);
    panel.Build(56, 48, "ui/panel", false);
    // The panel is centred on (100, 50): its box is (72, 26) to (128, 74).
    struct Expect
    {
        std::size_t index;
        Vector upperLeft;
    };
    const std::vector<Expect> expects = {
        {0, {72, 26, 0}},  {1, {112, 26, 0}}, {2, {72, 58, 0}},
        {3, {112, 58, 0}}, {6, {104, 26, 0}}, // second top tile, cut to 8 wide
        {7, {104, 58, 0}},                    // second bottom tile
        {8, {72, 42, 0}},  {9, {112, 42, 0}}, {10, {88, 42, 0}},
    };
    std::vector<CBaseObject*> children = panel.GetChildren();
    ASSERT_EQ(children.size(), 12u);
    for (const Expect& e : expects)
    {
        SCOPED_TRACE(e.index);
        CBaseObject* slice = children[e.index];
        Vector world = slice->GetWorldTransform().position;
        // The world position is that of the slice's hot spot. Taking away the offset gives the
        // upper left corner, which can be compared whatever hot spot the slice uses.
        Vector offset = slice->GetHotSpotOffset(slice->GetHotSpot());
        EXPECT_EQ(Vector(world.x - offset.x, world.y - offset.y, 0), e.upperLeft);
    }
}

TEST_F(AssembledTest, StretchedPanelScalesOneSpritePerEdge)
{
    CAssembledObject panel("p");
    LoadElement(panel, R"(<object texture="ui/panel" stretch="Yes" width="32" height="48"/>)");
    std::vector<Slice> slices = Slices(panel);
    ASSERT_EQ(slices.size(), 9u);
    // Each pair is position and scale. The scale along an edge equals the gap between the corners:
    // 32 - 32 = 0 across and 48 - 32 = 16 down. A gap of 0 still makes its sprites, so the count
    // stays at nine.
    const std::vector<std::pair<Vector, Vector>> edges = {
        {{16, 0, 0}, {0, 1, 0}},  {{16, 0, 0}, {0, 1, 0}},   {{0, 16, 0}, {1, 16, 0}},
        {{0, 16, 0}, {1, 16, 0}}, {{16, 16, 0}, {0, 16, 0}},
    };
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        SCOPED_TRACE(slices[4 + i].name);
        EXPECT_EQ(slices[4 + i].position, edges[i].first);
        EXPECT_EQ(slices[4 + i].scale, edges[i].second);
    }
}

TEST_F(AssembledTest, BuildingAgainReplacesEverySlice)
{
    // Only the upper left corner exists here, so the size of 16 x 16 expected at the end must come
    // from that 8 x 8 picture alone.
    world.Png("ui/other/ul.png", 8, 8, 0, 0, 0);
    CAssembledObject panel("p");
    panel.Build(64, 64, "ui/panel", false);
    // Corners, two columns in pairs, two rows in pairs, and 2 x 2 middle tiles.
    ASSERT_EQ(panel.GetChildCount(), 4u + 4u + 4u + 4u);
    EXPECT_EQ(world.Refs("ui/panel/mid.png"), 4);
    panel.Build(40, 40, "ui/panel", true);
    EXPECT_EQ(panel.GetChildCount(), 9u);
    // The four references of the tiled build must be gone, leaving the one stretched sprite. A
    // rebuild that kept old slices would show here.
    EXPECT_EQ(world.Refs("ui/panel/mid.png"), 1);
    panel.Build(0, 0, "ui/other", false);
    EXPECT_EQ(panel.GetSize(), Vector(16, 16, 0));
    EXPECT_EQ(world.Refs("ui/panel/mid.png"), 0);
}

TEST_F(AssembledTest, TrailingSlashInTextureIsAccepted)
{
    CAssembledObject panel("p");
    EXPECT_EQ(qortest::Printed([&] { LoadElement(panel, R"(<object texture="ui/panel/" width="40"/>)"); }),
              "");
    // A width of 40 leaves 8 for one cut column, so a top and a bottom tile join the corners. The
    // missing height falls back to the two corners, 32.
    ASSERT_EQ(panel.GetChildCount(), 6u);
    EXPECT_EQ(panel.GetChildren()[0]->GetName(), "ui/panel/ul.png");
    EXPECT_EQ(panel.GetSize(), Vector(40, 32, 0)); // 16 x 16 corners, not the 32 x 32 placeholder
}

TEST_F(AssembledTest, CornerOfSizeZeroMakesNoTiles)
{
    world.Png("atlases/zero_0.png", 64, 64, 0, 0, 0);
    world.tree.Loose("atlases/zero.xml",
                     R"(<atlas width="64" height="64"><image id="ui/zero/ul.png" atlas="zero_0.png"
        u1="0" v1="0" u2="0" v2="0" width="0" height="0"/></atlas>)");
    world.atlases.LoadFolder("atlases", world.tree.fs, world.tree.cache);
    CAssembledObject panel("p");
    // Tile counts come from dividing the remaining space by the corner size. With a corner of 0
    // there is nothing to divide by, so the size is kept and only the corners are made.
    panel.Build(200, 100, "ui/zero", false);
    EXPECT_EQ(panel.GetSize(), Vector(200, 100, 0));
    EXPECT_EQ(panel.GetChildCount(), 4u);
}

TEST_F(AssembledTest, TilesPerSideStopAtTheLimit)
{
    const int limit = CAssembledObject::kMaxTiles;
    for (int columns : {limit - 1, limit, limit + 1})
    {
        SCOPED_TRACE(columns);
        CAssembledObject panel("p");
        // The width is an exact number of whole tiles beside the corners, and a height of 32
        // leaves no rows, so the child count shows the columns directly.
        panel.Build(32.0f + 16.0f * float(columns), 32, "ui/panel", false);
        EXPECT_EQ(panel.GetChildCount(), 4u + 2u * std::size_t(std::min(columns, limit)));
    }
    CAssembledObject endless("p");
    // The tile count for this width does not fit an int, so the limit has to apply before any
    // conversion to one.
    endless.Build(1e30f, 32, "ui/panel", false);
    EXPECT_EQ(endless.GetChildCount(), 4u + 2u * std::size_t(limit));
}
