/*
 * Drives a slider loaded from XML with direct calls and simulated mouse input, and compares its
 * value, knob position, fill width and the events that reach its parent. The fixture's root is a
 * recording Probe whose callback also copies the number out of slider value events. A test loads a
 * layout, clears what was recorded, places the mouse with MouseAt and then calls the handlers on
 * root, which pass the input down. The position must be set before the handler is called. With a
 * 200 wide track centred on 0, a mouse at x stands for the value (x + 100) / 200.
 */
#include "GuiProbe.h"
#include "WidgetFixtures.h"

#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CSliderObject.h"
#include "support/Printed.h"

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
// A 200 wide slider at (0, 0): track 200 x 20, fill 200 x 10 from the left
// edge, knob 20 x 20 at y = knobY.
std::string SliderXml(const std::string& attributes, const std::string& knobY = "0",
                      const std::string& children = "back fill button")
{
    std::string xml =
        "<screen><object type=\"slider\" id=\"volume\" width=\"200\" height=\"20\" " + attributes + ">";
    // Children are picked by searching for their names in the list, so a test can leave out any of
    // them.
    if (children.find("back") != std::string::npos)
        xml += R"(<object type="image" id="back" texture="ui/track.png"/>)";
    // HS_ML with x=-100 pins the fill's left edge to the left end of the track, so a smaller width
    // shortens it from the right.
    if (children.find("fill") != std::string::npos)
        xml += R"(<object type="image" id="fill" texture="ui/fill.png" hot_spot="HS_ML" x="-100"/>)";
    if (children.find("button") != std::string::npos)
        xml += "<object type=\"button\" id=\"button\" texture=\"ui/knob/\" y=\"" + knobY + "\"/>";
    return xml + "</object></screen>";
}

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSinTable();
        // Starts far off the slider, so that no test begins with the mouse over it.
        MouseAt(500, 500);
        world.Png("ui/track.png", 200, 20, 90, 90, 90);
        world.Png("ui/fill.png", 200, 10, 0, 200, 0);
        // The button names a folder, ui/knob/, as its texture, so one picture for each of the four
        // states is put there.
        qortest::StatePictures(world, "ui/knob", "knob", {"normal", "over", "clicked", "disabled"}, 20, 20);
        root = std::make_unique<Probe>("root");
        root->onEvent = [this](Event e, CBaseObject*)
        {
            // The data pointer is read as a float for this event type alone. The number is copied
            // at once, so the list does not depend on the event's data later.
            if (e.type == EVENT_SLIDER_VALUE)
                values.push_back(*reinterpret_cast<const float*>(e.data));
        };
    }
    // The mouse position is not part of the fixture and would carry over, so it is put back to the
    // origin.
    void TearDown() override { MouseAt(0, 0); }

    CSliderObject* Load(const std::string& attributes, const std::string& knobY = "0")
    {
        world.tree.Loose("xml/slider.xml", SliderXml(attributes, knobY));
        world.tree.cache.ReleaseUnused(); // the cache would keep the last layout of that name
        root->LoadFromFile("xml/slider.xml");
        auto* slider = dynamic_cast<CSliderObject*>(root->GetChild("volume"));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a pointer. The caller gets null if the cast failed.
        EXPECT_NE(slider, nullptr);
        return slider;
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const Probe::Received& r : root->received)
            kinds.push_back(r.type);
        return kinds;
    }
    void Clear()
    {
        root->received.clear();
        values.clear();
    }

    // Declared before root so that it is destroyed after it: the objects under root go while the
    // cache and the services still exist.
    SpriteWorld world;
    std::unique_ptr<Probe> root;
    std::vector<float> values;
};
} // namespace

TEST_F(SliderTest, SetValueMovesTheKnobOrCutsTheStaticFill)
{
    struct Case
    {
        const char* attributes;
        float value;
        float knobX;
        float fillWidth;
        bool event;
    };
    // The knob stands at value * 200 - 100 and the fill is value * 200 wide: 0 gives -100 and 0, 1
    // gives 100 and 200. A static slider cuts its fill to 0.25 * 200 = 50, but its knob stays at 0
    // and no event is sent.
    const std::vector<Case> cases = {
        {"", 0.5f, 0.0f, 100.0f, true},
        {"", 0.0f, -100.0f, 0.0f, true},
        {"", 1.0f, 100.0f, 200.0f, true},
        {"static=\"1\"", 0.25f, 0.0f, 50.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.attributes) + " " + std::to_string(c.value));
        // Every layout uses the id volume, so the previous slider has to go before GetChild looks
        // up the new one.
        root->RemoveAllChilds();
        CSliderObject* slider = Load(c.attributes);
        Clear();
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->GetKnob()->GetPosition().x, c.knobX);
        EXPECT_FLOAT_EQ(slider->GetFill()->GetSize().x, c.fillWidth);
        if (c.event)
        {
            EXPECT_EQ(Kinds(), std::vector<int>{EVENT_SLIDER_VALUE});
            EXPECT_EQ(values, std::vector<float>{c.value});
        }
        else
        {
            EXPECT_TRUE(root->received.empty());
        }
    }
}

TEST_F(SliderTest, ClickOnTheTrackSendsTheValueThenDragComplete)
{
    CSliderObject* slider = Load("");
    Clear();
    MouseAt(50, 5);
    EXPECT_EQ(root->OnMouseDown(0), WALK_HANDLED);
    // (50 + 100) / 200 = 0.75, which also makes the fill 150 wide. The value event goes out before
    // the press event, and the order is part of the check.
    EXPECT_EQ(values, std::vector<float>{0.75f});
    EXPECT_EQ(Kinds(), (std::vector<int>{EVENT_SLIDER_VALUE, EVENT_MOUSE_DOWN}));
    EXPECT_FLOAT_EQ(slider->GetFill()->GetSize().x, 150.0f);
    Clear();
    root->OnMouseUp(0);
    // The release sends exactly one event and does not repeat the value.
    ASSERT_EQ(root->received.size(), 1u);
    EXPECT_EQ(root->received[0].name, "drag_complete");
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(SliderTest, DragKeepsTheValueBetweenTheEnds)
{
    CSliderObject* slider = Load("");
    MouseAt(0, 0);
    root->OnMouseDown(0);
    struct Move
    {
        float x;
        float value;
    };
    // 40 gives 140 / 200 = 0.7 and -99 gives 1 / 200 = 0.005. Past the ends the value is held at 1
    // or 0, and the next move starts from the mouse position again rather than from the held
    // value.
    for (const Move& m : std::vector<Move>{{40, 0.7f}, {500, 1.0f}, {-99, 0.005f}, {-500, 0.0f}, {100, 1.0f}})
    {
        SCOPED_TRACE(m.x);
        Clear();
        MouseAt(m.x, 80); // well off the track: the drag goes on
        root->OnMouseMove();
        EXPECT_FLOAT_EQ(slider->GetValue(), m.value);
        // Calling back() on an empty vector is undefined, hence ASSERT and not EXPECT.
        ASSERT_FALSE(values.empty());
        EXPECT_FLOAT_EQ(values.back(), m.value);
    }
    Clear();
    root->OnMouseUp(0);
    ASSERT_EQ(root->received.size(), 1u);
    EXPECT_EQ(root->received[0].name, "drag_complete");
    Clear();
    MouseAt(-50, 80);
    root->OnMouseMove();
    EXPECT_TRUE(values.empty()) << "the release ended the drag";
}

TEST_F(SliderTest, ScaledSliderPressDividesByNoScaleAndTheFirstMoveCorrects)
{
    CSliderObject* slider = Load("sx=\"2\"");
    MouseAt(50, 0);
    root->OnMouseDown(0);
    // The press takes the distance of 50 as it is. The move that follows divides it by the scale
    // of 2, which puts the knob at 25.
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetPosition().x, 50.0f);
    root->OnMouseMove();
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetPosition().x, 25.0f);
}

TEST_F(SliderTest, KnobPressedOffTheTrackStartsADragWithoutMoving)
{
    // At y = -40 the 20 high knob spans -50 to -30 while the track spans -10 to 10, so a press at
    // (5, -40) hits the knob alone.
    CSliderObject* slider = Load("", "-40");
    slider->SetValue(0.5f);
    MouseAt(5, -40);
    root->OnMouseMove(); // the knob button needs the mouse over it first
    Clear();
    root->OnMouseDown(0);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetPosition().x, 0.0f);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(root->received.empty()) << "the knob's press is not forwarded";
    MouseAt(60, -40);
    root->OnMouseMove();
    root->OnMouseMove();
    // (60 + 100) / 200 = 0.8, so the knob's centre goes to the mouse. Keeping the offset of 5 at
    // which it was grabbed would give 0.775.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.8f);
}

TEST_F(SliderTest, StaticHiddenAndDisabledSlidersIgnoreTheMouse)
{
    for (const char* attributes : {"static=\"yes\"", "hide=\"1\"", "disable=\"1\""})
    {
        SCOPED_TRACE(attributes);
        root->RemoveAllChilds();
        CSliderObject* slider = Load(attributes);
        slider->SetValue(0.5f);
        // SetValue sends an event when the slider is not static, and that would be mistaken for a
        // reaction to the mouse.
        Clear();
        MouseAt(50, 0);
        root->OnMouseMove();
        root->OnMouseDown(0);
        MouseAt(80, 0);
        root->OnMouseMove();
        root->OnMouseUp(0);
        EXPECT_TRUE(values.empty());
        EXPECT_TRUE(root->received.empty());
        EXPECT_FALSE(slider->IsDragging());
    }
}

TEST_F(SliderTest, MissingChildrenAreReportedAndSkipped)
{
    struct Case
    {
        const char* attributes;
        const char* children;
        const char* printed;
    };
    // A static slider does without a knob, so its missing button is not reported. Several missing
    // children are reported in the order back, fill, button.
    const std::vector<Case> cases = {
        {"", "back fill button", ""},
        {"", "fill button", "Info: No 'back' object in slider: volume\n"},
        {"", "back button", "Info: No 'fill' object in slider: volume\n"},
        {"", "back fill", "Info: No 'button' object in slider: volume\n"},
        {"static=\"1\"", "back fill", ""},
        {"", "",
         "Info: No 'back' object in slider: volume\nInfo: No 'fill' object in slider: volume\n"
         "Info: No 'button' object in slider: volume\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        root->RemoveAllChilds();
        world.tree.Loose("xml/slider.xml", SliderXml(c.attributes, "0", c.children));
        world.tree.cache.ReleaseUnused();
        EXPECT_EQ(Printed([&] { root->LoadFromFile("xml/slider.xml"); }), c.printed);
        auto* slider = dynamic_cast<CSliderObject*>(root->GetChild("volume"));
        ASSERT_NE(slider, nullptr);
        // Nothing is compared here: the calls only have to get through with children absent.
        // Printed keeps their messages out of the test output.
        Printed(
            [&]
            {
                slider->SetValue(0.3f);
                MouseAt(10, 0);
                root->OnMouseDown(0);
                root->OnMouseMove();
                root->OnMouseUp(0);
            });
    }
}

TEST_F(SliderTest, ZeroWidthGivesNoNaN)
{
    // With a width of 0, dividing by the width can become 0 / 0, which is NaN and would spread to
    // the fill and to listeners.
    world.tree.Loose("xml/slider.xml", R"(<screen><object type="slider" id="volume" width="0" height="20">
        <object type="image" id="back" texture="ui/track.png"/>
        <object type="image" id="fill" texture="ui/fill.png"/>
        <object type="button" id="button" texture="ui/knob/"/></object></screen>)");
    root->LoadFromFile("xml/slider.xml");
    auto* slider = dynamic_cast<CSliderObject*>(root->GetChild("volume"));
    ASSERT_NE(slider, nullptr);
    Clear();
    slider->SetValue(0.5f);
    MouseAt(30, 0);
    root->OnMouseDown(0);
    root->OnMouseMove();
    // Without this, the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(values.empty());
    for (float v : values)
        EXPECT_FALSE(std::isnan(v));
    EXPECT_FALSE(std::isnan(slider->GetFill()->GetSize().x));
}
