/*
 * Tests a button that shows one of four state sprites and turns mouse input into events, a
 * callback and sounds. The fixture puts the button under a Probe root, sends the input through the
 * root, and compares the walk result, button state, visible sprite and events received. The
 * textures must be set up first: until then the button stays in state 0, though a disabled flag
 * set early is remembered. Later tests cover replacing the sprites, loading from layout attributes
 * and playing sounds.
 */
#include "GuiProbe.h"
#include "WidgetFixtures.h"

#include "../sound/SoundTestUtil.h"
#include "QOR/gui/CButtonObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QOR;
using qortest::LoadElement;
using qortest::MouseAt;
using qortest::Probe;
using qortest::SpriteWorld;
using qortest::VisibleChildren;
using R = Probe::Received;

namespace
{
// The order matters: state n shows the name at index n - 1, so state 1 is "normal" and state 4 is
// "disabled".
const std::vector<std::string> kStates = {"normal", "over", "clicked", "disabled"};

// The pointer starts far from the button, and the pictures are registered before SetFolderTextures
// asks for them. The root owns the button, so the raw pointer is valid for as long as root is.
class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSinTable();
        MouseAt(500, 500);
        qortest::StatePictures(world, "ui/btn", "btn", kStates);
        root = std::make_unique<Probe>("root");
        button = new CButtonObject("ok");
        root->AddChild(button);
        button->SetFolderTextures("ui/btn/");
        button->SetCallback(root.get(), &ButtonTest::Clicked);
        // The record is static because the callback is a static function, so calls from an earlier
        // test would otherwise still be in it.
        s_Calls.clear();
    }
    // The pointer position outlives the fixture, so it is put back for whatever test runs next.
    void TearDown() override { MouseAt(0, 0); }

    // Records the target and how many events its parent had seen by then.
    static void Clicked(CBaseObject* target, CButtonObject* button)
    {
        // The cast holds because SetUp registers the Probe root as the target. Run empties
        // received before each step, so "@0" means that the callback ran before the click event
        // arrived.
        s_Calls.push_back(target->GetName() + "/" + button->GetName() + "@" +
                          std::to_string(static_cast<Probe*>(target)->received.size()));
    }

    // 0 move, 1 press, 2 release
    int Act(int action, float x, float y)
    {
        MouseAt(x, y);
        if (action == 0)
            return root->OnMouseMove();
        return action == 1 ? root->OnMouseDown(0) : root->OnMouseUp(0);
    }

    // One input and what it must lead to: the value returned by the walk, the button's state
    // afterwards, and the events that reached the root during this step.
    struct Step
    {
        const char* what;
        int action;
        float x, y;
        int result, state;
        std::vector<R> events;
    };
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps)
        {
            SCOPED_TRACE(s.what);
            root->received.clear();
            EXPECT_EQ(Act(s.action, s.x, s.y), s.result);
            EXPECT_EQ(button->GetState(), s.state);
            EXPECT_EQ(root->received, s.events);
            // Exactly one sprite may be visible. The ASSERT stops here on an empty list, which
            // would make shown[0] invalid.
            std::vector<std::string> shown = VisibleChildren(*button);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], kStates[std::size_t(s.state - 1)]);
        }
    }

    static std::vector<std::string> s_Calls;
    // Declared before root, so the button and its sprites are destroyed while the world that
    // supplies their pictures still exists.
    SpriteWorld world;
    std::unique_ptr<Probe> root;
    CButtonObject* button = nullptr;
};
std::vector<std::string> ButtonTest::s_Calls;

// The events as the root receives them; the last field is the button's name from SetUp. Entering
// and leaving are each followed by a move event.
const R kEnter{5, "Base Event", "ok"};
const R kLeave{6, "Base Event", "ok"};
const R kMove{2, "Base Event", "ok"};
const R kDown{0, "Base Event", "ok"};
const R kClick{1, "Base Event", "ok"};
const R kDisabledClick{12, "disabled_click", "ok"};
} // namespace

// Follows one full click through the states 1, 2, 3, 2, 1. Moving about inside the button sends
// nothing, so the root hears of a change and not of each mouse movement.
TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheButton)
{
    Run({
        {"move elsewhere", 0, 200, 0, 0, 1, {}},
        {"move onto it enters", 0, 10, 5, 3, 2, {kEnter, kMove}},
        {"move within it says nothing", 0, -20, -10, 0, 2, {}},
        {"press", 1, -20, -10, 3, 3, {kDown}},
        {"release over it clicks", 2, -20, -10, 3, 2, {kClick}},
        {"move off leaves", 0, 200, 0, 3, 1, {kLeave, kMove}},
    });
    // The callback ran before the parent heard of the click.
    EXPECT_EQ(s_Calls, std::vector<std::string>{"root/ok@0"});
}

// The pressed state 3 is kept while the pointer is off the button, and the release there drops it
// to 1 without an event. A press elsewhere does not arm the button, so the last release is no
// click.
TEST_F(ButtonTest, PressMoveOffReleaseIsNoClick)
{
    Run({
        {"move onto it", 0, 0, 0, 3, 2, {kEnter, kMove}},
        {"press", 1, 0, 0, 3, 3, {kDown}},
        {"move off while pressed", 0, 200, 0, 0, 3, {}},
        {"release off it", 2, 200, 0, 0, 1, {}},
        {"press off it", 1, 200, 0, 0, 1, {}},
        {"release over it after a press elsewhere", 2, 0, 0, 0, 1, {}},
    });
    EXPECT_TRUE(s_Calls.empty());
}

// Mouse input leaves the state at 4, and just a release over the button is reported, without the
// callback. Enabling it again goes back to state 1.
TEST_F(ButtonTest, DisabledButtonSendsOnlyDisabledClick)
{
    button->SetDisabled(true);
    Run({
        {"move onto it", 0, 0, 0, 0, 4, {}},
        {"press", 1, 0, 0, 0, 4, {}},
        {"release over it", 2, 0, 0, 0, 4, {kDisabledClick}},
        {"release off it", 2, 200, 0, 0, 4, {}},
    });
    EXPECT_TRUE(s_Calls.empty());
    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), 1);
}

// A hidden button lets input pass as not handled and keeps its state. Being disabled as well does
// not bring out the disabled click.
TEST_F(ButtonTest, HiddenButtonTakesNoInput)
{
    button->SetVisible(false);
    for (int action : {0, 1, 2})
        EXPECT_EQ(Act(action, 0, 0), WALK_NOT_HANDLED);
    EXPECT_TRUE(root->received.empty());
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_TRUE(s_Calls.empty());
    button->SetDisabled(true);
    Act(2, 0, 0);
    EXPECT_TRUE(root->received.empty());
}

TEST_F(ButtonTest, OnlyTextShowsNoSpriteButReactsOverTheNormalSize)
{
    // Hides the sprites but leaves the states working. The point 25, 12 lies inside the half size
    // of 30 x 15, so the three actions still make one click; x = 35 lies outside and returns the
    // button to state 1.
    button->SetOnlyText(true);
    button->SetState(3);
    for (int action : {0, 1, 2})
    {
        Act(action, 25, 12);
        EXPECT_TRUE(VisibleChildren(*button).empty()) << button->GetState();
    }
    EXPECT_EQ(s_Calls.size(), 1u);
    Act(0, 35, 0); // beyond the 60 x 30 of the normal picture
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_TRUE(VisibleChildren(*button).empty());
}

// The second set-up has to release the old pictures, which the reference count falling from 1 to 0
// shows. The new sprites go in front of the caption in the child list, so the caption stays above
// them. The pressed state is reset and the size follows the new normal picture.
TEST_F(ButtonTest, SecondTextureSetUpReplacesTheSpritesUnderTheOtherChildren)
{
    button->AddChild(new CBaseObject("caption"));
    Act(0, 0, 0);
    Act(1, 0, 0);
    ASSERT_EQ(button->GetState(), 3);
    EXPECT_EQ(world.Refs("ui/btn/normal.png"), 1);

    button->SetAtlasTextures("btn");
    std::vector<std::string> names;
    for (CBaseObject* child : button->GetChildren())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"normal", "over", "clicked", "disabled", "caption"}));
    EXPECT_EQ(world.Refs("ui/btn/normal.png"), 0);
    EXPECT_TRUE(static_cast<CGraphicsObject*>(button->GetChild("over"))->IsFromAtlas());
    EXPECT_EQ(button->GetSize(), Vector(50, 20, 0));
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(VisibleChildren(*button), (std::vector<std::string>{"normal", "caption"}));
}

// SetState before the sprites is ignored and lost, while SetDisabled is remembered: the button
// goes straight from state 0 to 4 once its textures are set.
TEST(CButtonObject, StateCallsBeforeTheSpritesDoNothing)
{
    SpriteWorld world;
    qortest::StatePictures(world, "ui/btn", "btn", kStates);
    CButtonObject button("b");
    button.SetState(2);
    button.SetDisabled(true);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(button.GetChildCount(), 0u);
    EXPECT_EQ(button.OnMouseUp(0), WALK_NOT_HANDLED);
    // Disabled before its sprites: it starts disabled.
    button.SetFolderTextures("ui/btn/");
    EXPECT_EQ(button.GetState(), 4);
}

// A path is read as a folder with or without the closing slash, and "btn" as an atlas name. The
// size comes from the normal picture, even against a width and height of 300, and the 34 high
// "over" sprite does not stretch the 30 high button.
TEST(CButtonObject, TextureAttributeNamesAtlasOrFolder)
{
    SpriteWorld world;
    qortest::StatePictures(world, "ui/btn", "btn", kStates);
    struct Case
    {
        const char* element;
        Vector size, over;
        bool atlas;
    };
    const std::vector<Case> cases = {
        {R"(<object texture="ui/btn/"/>)", {60, 30, 0}, {60, 34, 0}, false},
        {R"(<object texture="ui/btn"/>)", {60, 30, 0}, {60, 34, 0}, false},
        {R"(<object texture="btn" width="300" height="300"/>)", {50, 20, 0}, {50, 20, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        CButtonObject button("b");
        EXPECT_EQ(qortest::Printed([&] { LoadElement(button, c.element); }), "");
        EXPECT_EQ(button.GetSize(), c.size);
        auto* over = static_cast<CGraphicsObject*>(button.GetChild("over"));
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->GetSize(), c.over);
        EXPECT_EQ(over->IsFromAtlas(), c.atlas);
        EXPECT_EQ(VisibleChildren(button), std::vector<std::string>{"normal"});
    }
}

// Attributes that are left out give the default sounds, visible sprites and state 1. The value
// "Yes" is accepted with its capital, and disable="1" starts the button in state 4.
TEST(CButtonObject, LayoutAttributes)
{
    SpriteWorld world;
    qortest::StatePictures(world, "ui/btn", "btn", kStates);
    struct Case
    {
        const char* element;
        const char* click;
        const char* disabled;
        bool onlyText;
        int state;
    };
    const std::vector<Case> cases = {
        {R"(<object texture="btn"/>)", "button_click", "button_disabled_click", false, 1},
        {R"(<object texture="btn" sound="ding" disabled_sound="buzz" only_text="Yes" disable="1"/>)", "ding",
         "buzz", true, 4},
        {R"(<object texture="btn" sound="" disabled_sound="" only_text="no"/>)", "button_click",
         "button_disabled_click", false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        CButtonObject button("b");
        LoadElement(button, c.element);
        EXPECT_EQ(button.GetClickSound(), c.click);
        EXPECT_EQ(button.GetDisabledSound(), c.disabled);
        EXPECT_EQ(button.IsOnlyText(), c.onlyText);
        EXPECT_EQ(button.GetState(), c.state);
    }
}

namespace
{
class ButtonSoundTest : public soundtest::SoundTest
{
};
} // namespace

TEST_F(ButtonSoundTest, ClickAndDisabledClickPlayTheirSounds)
{
    // One file serves both sound names, since IsPlaying is asked by name and not by file.
    files.Add("a.ogg", soundtest::Tone(1.0f));
    LoadList(R"(<sound name="button_click" path="a.ogg"/><sound name="buzz" path="a.ogg"/>)");
    SpriteWorld world;
    // Copied after SpriteWorld exists and changed in one field, so the other services stay as they
    // were.
    GuiServices services = GetGuiServices();
    services.sounds = &manager;
    SetGuiServices(services);
    qortest::StatePictures(world, "ui/btn", "btn", kStates);
    InitSinTable();

    Probe root("root");
    auto* button = new CButtonObject("ok");
    root.AddChild(button);
    LoadElement(*button, R"(<object texture="btn" disabled_sound="buzz"/>)");
    MouseAt(0, 0);
    root.OnMouseMove();
    root.OnMouseDown(0);
    // The pointer leaves without a move being sent, so the release itself has to notice that it is
    // off the button and stay silent.
    MouseAt(100, 0);
    root.OnMouseUp(0);
    EXPECT_FALSE(manager.IsPlaying("button_click")) << "no click off the button";
    MouseAt(0, 0);
    root.OnMouseMove();
    root.OnMouseDown(0);
    root.OnMouseUp(0);
    EXPECT_TRUE(manager.IsPlaying("button_click"));
    EXPECT_FALSE(manager.IsPlaying("buzz"));

    // The disabled sound needs no press first; a release over the button is enough.
    button->SetDisabled(true);
    root.OnMouseUp(0);
    EXPECT_TRUE(manager.IsPlaying("buzz"));
    // This test does not use ButtonTest, whose TearDown would restore the pointer, so it does so
    // itself.
    MouseAt(0, 0);
}
