/*
 * Drives a scrolling list through simulated mouse presses, moves, wheel turns and clock values,
 * and checks item positions, thumb, glide and selector. ListTest loads the list from XML and fills
 * it through AddItem, Drag plays a whole gesture, and Draw advances the glide and takes in the
 * wheel. Mouse, clock and wheel are global state shared by the tests, so the fixture sets them
 * before each one and resets them afterwards. Five items give the usual numbers: 200 of content in
 * a box of 100, so 100 to scroll and a thumb of 50.
 */
#include "GuiProbe.h"
#include "WidgetFixtures.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CListObject.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace QOR;
using qortest::MouseAt;
using qortest::Printed;
using qortest::Probe;
using qortest::SpriteWorld;

namespace
{
// A 100 x 100 list at the centre with items 100 x 40 stacked from its top and
// a 10 wide thumb "slider" along its right edge.
std::string ListXml(bool withThumb = true)
{
    std::string xml = R"(<screen><object type="list" id="list">
        <template elementHeight="40" width="100" height="100">
            <object id="%%ID%%" width="100" height="40" hot_spot="HS_UL" anchor="HS_UL">
                <object type="image" id="pic" texture="images/red.png" hot_spot="HS_UL" anchor="HS_UL"/>
                <object type="base" id="%%NAME%%"/><object type="base" id="again %%NAME%%"/>
            </object>
        </template>
        <selector><object width="100" height="40" hot_spot="HS_UL" anchor="HS_UL"/></selector>)";
    if (withThumb)
        xml +=
            R"(<object type="image" id="slider" texture="images/thumb.png" hot_spot="HS_UR" anchor="HS_UR"/>)";
    return xml + "</object></screen>";
}

class ListTest : public ::testing::Test
{
protected:
    explicit ListTest(bool gl = false) : world(gl, 512, 384) {}
    void SetUp() override
    {
        InitSinTable();
        // Starts the mouse well outside the list, so nothing reacts to it before a test places it.
        MouseAt(500, 500);
        qortest::SetDetachedTimeStep(0.0);
        qortest::SetDetachedTotalTime(0.0);
        qortest::SetDetachedWheelDelta(0.0f);
        world.Png("images/red.png", 100, 40, 255, 0, 0);
        world.Png("images/thumb.png", 10, 20, 128, 128, 128);
        root = std::make_unique<Probe>("root");
    }
    void TearDown() override
    {
        MouseAt(0, 0);
        qortest::SetDetachedTimeStep(0.0);
        qortest::SetDetachedTotalTime(0.0);
        qortest::SetDetachedWheelDelta(0.0f);
    }

    CListObject* Load(int items, bool withThumb = true)
    {
        world.tree.Loose("xml/list.xml", ListXml(withThumb));
        // Drops unused resources, so that a layout cached by an earlier Load in the same test does
        // not stand in for the one just written.
        world.tree.cache.ReleaseUnused();
        // Capturing the output here keeps the messages of loading out of the test log.
        Printed([&] { root->LoadFromFile("xml/list.xml"); });
        auto* list = dynamic_cast<CListObject*>(root->GetChild("list"));
        EXPECT_NE(list, nullptr);
        for (int i = 0; i < items; ++i)
            Add(list, "item" + std::to_string(i), "name" + std::to_string(i));
        return list;
    }
    static std::string Add(CListObject* list, const std::string& id, const std::string& name)
    {
        return Printed([&] { list->AddItem({"%%ID%%", "%%NAME%%"}, {id, name}); });
    }
    static float ItemsY(CListObject* list) { return list->GetItemsContainer()->GetPosition().y; }
    static float ThumbY(CListObject* list) { return list->GetThumb()->GetPosition().y; }
    // Press at (x, y0), move to y1, release there; the release at time t.
    void Drag(float x, float y0, float y1, double t = 0.0)
    {
        MouseAt(x, y0);
        root->OnMouseDown(0);
        MouseAt(x, y1);
        root->OnMouseMove();
        qortest::SetDetachedTotalTime(t);
        root->OnMouseUp(0);
    }

    SpriteWorld world;
    // Declared after the world, so the object tree is destroyed before the cache that holds its
    // textures.
    std::unique_ptr<Probe> root;
};
} // namespace

TEST_F(ListTest, AddItemStacksItemsAndSizesTheThumb)
{
    struct Case
    {
        int items;
        float maxScroll, thumbHeight, travel;
    };
    const std::vector<Case> cases = {
        {0, 0, 20, 0},    {1, 0, 100, 0},
        {2, 0, 100, 0},   {3, 20, 100.0f * 100.0f / 120.0f, 100 - 100.0f * 100.0f / 120.0f},
        {5, 100, 50, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.items);
        root->RemoveAllChilds();
        CListObject* list = Load(c.items);
        EXPECT_EQ(list->GetSize(), Vector(100, 100, 0));
        ASSERT_EQ(list->GetItems().size(), std::size_t(c.items));
        for (int i = 0; i < c.items; ++i)
        {
            EXPECT_EQ(list->GetItems()[std::size_t(i)]->GetName(), "item" + std::to_string(i));
            EXPECT_EQ(list->GetItems()[std::size_t(i)]->GetPosition(), Vector(0, 40.0f * float(i), 0));
        }
        EXPECT_FLOAT_EQ(list->GetMaxScroll(), c.maxScroll);
        EXPECT_FLOAT_EQ(list->GetThumb()->GetSize().y, c.thumbHeight);
        EXPECT_FLOAT_EQ(list->GetThumbTravel(), c.travel);
    }
}

// Values go into the XML template as text, so quotes and angle brackets in them must end up in the
// name and not add objects to the item. Keys and values are matched by position: an empty key is
// skipped along with its value, and a value without a key is ignored, which leaves its placeholder
// in place.
TEST_F(ListTest, ValuesAreEscapedAndEveryOccurrenceOfAKeyIsReplaced)
{
    CListObject* list = Load(0);
    struct Case
    {
        std::vector<std::string> keys, values;
        std::vector<std::string> children; // names of the item's children after "pic"
    };
    const std::vector<Case> cases = {
        {{"%%ID%%", "%%NAME%%"}, {"a", "Tom & <Jerry>"}, {"Tom & <Jerry>", "again Tom & <Jerry>"}},
        {{"%%ID%%", "%%NAME%%"},
         {"b", R"(x"/><object type="base" id="evil)"},
         {R"(x"/><object type="base" id="evil)", R"(again x"/><object type="base" id="evil)"}},
        {{"", "%%ID%%", "%%NAME%%"}, {"lost", "c", "n'o"}, {"n'o", "again n'o"}},
        {{"%%ID%%"}, {"d", "ignored"}, {"%%NAME%%", "again %%NAME%%"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values[0]);
        std::string printed = Printed([&] { list->AddItem(c.keys, c.values); });
        // AddItem logs the finished item XML. Searching backwards from position 0 only tests
        // whether the output starts with this text.
        EXPECT_EQ(printed.rfind("Info: <object", 0), 0u) << printed;
        CContainerObject* item = list->GetItems().back();
        std::vector<std::string> names;
        for (CBaseObject* child : item->GetChildren())
            if (child->GetName() != "pic")
                names.push_back(child->GetName());
        EXPECT_EQ(names, c.children);
    }
    EXPECT_EQ(list->GetItems()[2]->GetName(), "c") << "an empty key replaces nothing";
    EXPECT_EQ(list->GetItems()[0]->GetName(), "a");
}

// Without a thumb, loading reports it once and scrolling has to cope with the missing object. One
// notch moves 60, so from -30 the items would reach 30 and are stopped at 0.
TEST_F(ListTest, MissingThumbIsReportedAndScrollingStillWorks)
{
    world.tree.Loose("xml/list.xml", ListXml(false));
    EXPECT_EQ(Printed([&] { root->LoadFromFile("xml/list.xml"); }),
              "Info: No 'slider' object in list: list\n");
    auto* list = dynamic_cast<CListObject*>(root->GetChild("list"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 5; ++i)
        Add(list, "i", "n");
    Drag(0, 0, -30);
    EXPECT_FLOAT_EQ(ItemsY(list), -30);
    MouseAt(0, 0);
    qortest::SetDetachedWheelDelta(120);
    list->Draw();
    EXPECT_FLOAT_EQ(ItemsY(list), 0);
}

// Each step starts where the one before it ended. Items and thumb are tied by 100 of scrolling to
// 50 of travel, so items at -20 put the thumb at 10, and a thumb pulled back from 50 to 25 puts
// the items at -50. x = 45 hits the 10 wide thumb at the right edge, and y0 has to lie on its
// current place.
TEST_F(ListTest, DraggingItemsAndThumbStaysWithinTheContent)
{
    CListObject* list = Load(5);
    struct Step
    {
        const char* what;
        float x, y0, y1;
        float items, thumb;
    };
    const std::vector<Step> steps = {
        {"items up a little", 0, 0, -20, -20, 10},    {"items up past the end", 0, 0, -500, -100, 50},
        {"items down past the top", 0, 0, 500, 0, 0}, {"thumb to its lowest place", 45, -40, 500, -100, 50},
        {"thumb half way back", 45, 25, 0, -50, 25},  {"thumb past the top", 45, 0, -500, 0, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        Drag(s.x, s.y0, s.y1, 1.0); // slow: no glide
        qortest::SetDetachedTotalTime(0.0);
        EXPECT_FLOAT_EQ(ItemsY(list), s.items);
        EXPECT_FLOAT_EQ(ThumbY(list), s.thumb);
    }
}

// With two items both the scroll range and the thumb's travel are 0. Turning one into the other by
// division would be 0 / 0, hence the check for NaN.
TEST_F(ListTest, ShortListDoesNotScrollByAnyMeans)
{
    CListObject* list = Load(2);
    Drag(0, 0, -50, 0.1);
    Drag(45, -40, 60);
    MouseAt(0, 0);
    qortest::SetDetachedWheelDelta(-120);
    qortest::SetDetachedTimeStep(0.02);
    list->Draw();
    EXPECT_EQ(ItemsY(list), 0.0f);
    EXPECT_EQ(ThumbY(list), 0.0f);
    EXPECT_FALSE(std::isnan(list->GetThumb()->GetPosition().y));
}

// The release speed is distance / time * 0.15, with the time step in place of an elapsed time of
// zero and 0 when both are zero. The end at -12.175 fits a speed that loses 0.5 px/s per 0.01 s
// step before each move: 14.5 + 14 + ... + 0.5 = 217.5, times 0.01 is 2.175 beyond -10. A step of
// one second takes off more than the whole 15, so nothing moves.
TEST_F(ListTest, FlickGlidesAndSlowsDown)
{
    struct Case
    {
        const char* what;
        double releaseTime, timeStep;
        int frames;
        float velocity, items;
    };
    // A flick of 10 px up in 0.1 s: -10 / 0.1 * 3 * 0.05 = -15 px/s.
    const std::vector<Case> cases = {
        {"one huge step stops it", 0.1, 1.0, 1, 0, -10},
        {"tiny steps glide on", 0.1, 0.01, 100, 0, -12.175f},
        {"zero steps keep it", 0.1, 0.0, 10, -15, -10},
        {"press and release in one step take that step", 0.0, 0.02, 0, -75, -10},
        {"press and release at one instant with no step", 0.0, 0.0, 0, 0, -10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        root->RemoveAllChilds();
        CListObject* list = Load(5);
        // The clock must read 0 at the press, because the previous case left it at its release
        // time.
        qortest::SetDetachedTotalTime(0.0);
        qortest::SetDetachedTimeStep(c.timeStep);
        Drag(0, 0, -10, c.releaseTime);
        EXPECT_TRUE(std::isfinite(list->GetVelocity()));
        for (int i = 0; i < c.frames; ++i)
            list->Draw();
        EXPECT_NEAR(list->GetVelocity(), c.velocity, 1e-3);
        EXPECT_NEAR(ItemsY(list), c.items, 1e-3);
    }
}

// The drag ends at -80 and the first step alone would add -48, so the glide runs past the end at
// once. It has to stop at -100 with the thumb at its lowest place.
TEST_F(ListTest, GlideStopsAtTheEnds)
{
    CListObject* list = Load(5);
    Drag(0, 0, -80, 0.01); // -80 / 0.01 * 0.15 = -1200 px/s
    qortest::SetDetachedTimeStep(0.04);
    for (int i = 0; i < 50; ++i)
        list->Draw();
    EXPECT_FLOAT_EQ(ItemsY(list), -100);
    EXPECT_FLOAT_EQ(ThumbY(list), 50);
}

// A notch of 120 scrolls by 60 and is used up by the list. With the mouse outside, the delta has
// to stay for others, which TakeEngineWheelDelta reads after each Draw.
TEST_F(ListTest, WheelScrollsOnlyWithTheMouseOverTheList)
{
    CListObject* list = Load(5);
    struct Step
    {
        const char* what;
        float mx, my, delta;
        float items, leftDelta;
    };
    const std::vector<Step> steps = {
        {"a notch down over the list", 0, 0, -120, -60, 0},
        {"another notch stops at the end", 10, 10, -120, -100, 0},
        {"outside the list nothing moves", 200, 0, 120, -100, 120},
        {"a notch up over the list", 0, 0, 120, -40, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        MouseAt(s.mx, s.my);
        qortest::SetDetachedWheelDelta(s.delta);
        list->Draw();
        EXPECT_FLOAT_EQ(ItemsY(list), s.items);
        EXPECT_FLOAT_EQ(TakeEngineWheelDelta(), s.leftDelta);
    }
    // Leaves a glide of -40 / 0.01 * 0.15 = -600 px/s running, so that the wheel has something to
    // stop.
    Drag(0, 0, -40, 0.01);
    ASSERT_NE(list->GetVelocity(), 0.0f);
    qortest::SetDetachedWheelDelta(120);
    MouseAt(0, 0);
    list->Draw();
    EXPECT_EQ(list->GetVelocity(), 0.0f) << "the wheel stops the glide";
}

// A short movement between press and release, here 3 px, counts as a click, while 10 px counts as
// a drag. The selector takes the item's place in the content, index times 40, whatever the scroll
// position: item 1 gives 40 even with the list scrolled by 20.
TEST_F(ListTest, ClickOnAnItemMovesTheSelector)
{
    CListObject* list = Load(5);
    Drag(0, -100, -500, 1.0); // a drag below nothing
    Drag(0, 0, -20, 1.0);     // scroll by 20: item 1 spans -30 to 10
    ASSERT_FLOAT_EQ(ItemsY(list), -20);
    Drag(0, 5, 8, 1.0); // little movement: a click on item 1
    EXPECT_EQ(list->GetSelector()->GetPosition(), Vector(0, 40, 0));
    Drag(0, 20, 17, 1.0); // item 2
    EXPECT_EQ(list->GetSelector()->GetPosition(), Vector(0, 80, 0));
    Drag(0, -40, -30, 1.0); // a flick of 10: no click
    EXPECT_EQ(list->GetSelector()->GetPosition(), Vector(0, 80, 0));

    // A click made inside an item counts for that item.
    root->received.clear();
    list->DispatchEvent(Event(EVENT_CLICK, 0), list->GetItems()[3]->GetChild("pic"));
    EXPECT_EQ(list->GetSelector()->GetPosition(), Vector(0, 120, 0));
    EXPECT_TRUE(root->received.empty()) << "nothing goes on to the list's parent";
}

namespace
{
// Same fixture, but with a real OpenGL device, as clipping can only be checked on drawn pixels.
class ListPixelTest : public ListTest
{
protected:
    ListPixelTest() : ListTest(true) {}
};
} // namespace

// The list sets its own clip inside the frame's clip and has to bring the outer one back. The
// quads drawn after it prove that: the one at 120 lies within the frame's 150 and shows, the one
// at 200 does not.
TEST_F(ListPixelTest, ItemsOutsideTheBoxAreCutAndTheFrameClipComesBack)
{
    if (!world.harness.Ready())
        QOR_SKIP_OR_FAIL("no OpenGL device");
    GuiServices services = GetGuiServices();
    services.stencil = &world.harness.stencil;
    SetGuiServices(services);
    CListObject* list = Load(5);
    list->GetThumb()->SetVisible(false);

    auto frame = [&]
    {
        world.harness.render.BeginFrame();
        // The frame's own area: 300 x 300 around the centre.
        world.harness.stencil.Begin();
        world.harness.stencil.AddRect(Transform(), 300, 300);
        world.harness.stencil.End();
        root->Draw();
        world.harness.DrawQuad(nullptr, 120, 0, 20, 20); // inside the frame's area
        world.harness.DrawQuad(nullptr, 200, 0, 20, 20); // outside it
        world.harness.EndFrame();
    };
    frame();
    // Within this test the local type hides the Probe class that the fixture uses for its root.
    struct Probe
    {
        const char* what;
        float x, y;
        uint32_t pixel;
    };
    // Pixels read as alpha, red, green, blue. The third item spans y 30 to 70 and is cut at the
    // box edge of 50. The fifth, from 110 to 150, lies inside the frame's area, so only the list's
    // own clip can hide it.
    const std::vector<Probe> probes = {
        {"first item", 0, -30, 0xFFFF0000},
        {"third item inside the box", 0, 40, 0xFFFF0000},
        {"third item below the box", 0, 60, 0xFF000000},
        {"fifth item, within the frame's area", 0, 130, 0xFF000000},
        {"drawn after the list inside the frame's area", 120, 0, 0xFFFFFFFF},
        {"drawn after the list outside the frame's area", 200, 0, 0xFF000000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(world.harness.PixelAt(p.x, p.y), p.pixel) << p.what;

    // The wheel is handled before the items are drawn, so the same frame already shows the scroll
    // by 60. The second item then spans -70 to -30, visible at -45 and cut at -55, and the fourth
    // spans 10 to 50.
    MouseAt(0, 0);
    qortest::SetDetachedWheelDelta(-120);
    frame();
    EXPECT_EQ(world.harness.PixelAt(0, -45), 0xFFFF0000) << "second item scrolled to the top";
    EXPECT_EQ(world.harness.PixelAt(0, -55), 0xFF000000) << "first item scrolled out";
    EXPECT_EQ(world.harness.PixelAt(0, 45), 0xFFFF0000) << "fourth item at the bottom";
}
