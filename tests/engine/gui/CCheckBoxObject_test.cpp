/*
 * Sends mouse input to a root probe that holds one check box, then compares the box's state
 * number, its visible sprite and the events that came back up to the root. The fixture builds the
 * pictures, the root and the box, and scripted steps go through Act, which places the mouse before
 * it calls the root's handler. The cases cover toggling on release, the disabled and hidden boxes,
 * and setting the textures up a second time. The last test works on a bare box to show what
 * happens before sprites exist and for a state number without a sprite.
 */
#include "GuiProbe.h"
#include "WidgetFixtures.h"

#include "QOR/gui/CCheckBoxObject.h"
#include "QOR/gui/CGraphicsObject.h"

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
// The order matters: state n shows the sprite at index n - 1, so state 1 is "normal" and state 4
// is "clicked_over".
const std::vector<std::string> kStates = {"normal", "over", "clicked", "clicked_over", "disabled"};

class CheckBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSinTable();
        // The mouse starts far from the box at the origin, so a test begins in state 1 and not in
        // an "over" state.
        MouseAt(500, 500);
        qortest::StatePictures(world, "ui/check", "chk", kStates, 40, 40);
        root = std::make_unique<Probe>("root");
        box = new CCheckBoxObject("sound_on");
        root->AddChild(box);
        LoadElement(*box, R"(<object id="sound_on" texture="chk"/>)");
    }
    void TearDown() override { MouseAt(0, 0); }

    int Act(int action, float x, float y)
    {
        // The handlers get no coordinates, so the mouse must be in place before one is called.
        MouseAt(x, y);
        if (action == 0)
            return root->OnMouseMove();
        return action == 1 ? root->OnMouseDown(0) : root->OnMouseUp(0);
    }

    struct Step
    {
        const char* what;
        int action; // 0 move, 1 press, 2 release
        float x, y;
        int result, state;
        std::vector<R> events;
    };
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps)
        {
            SCOPED_TRACE(s.what);
            // Emptied before the step, so that the comparison below sees the events of this step
            // alone.
            root->received.clear();
            EXPECT_EQ(Act(s.action, s.x, s.y), s.result);
            EXPECT_EQ(box->GetState(), s.state);
            EXPECT_EQ(root->received, s.events);
            // Exactly one sprite may show. A step's state must be 1 to 5, as 0 would index before
            // the start of kStates.
            EXPECT_EQ(VisibleChildren(*box), std::vector<std::string>{kStates[std::size_t(s.state - 1)]});
        }
    }

    // Declared before root, so it is destroyed after it and the pictures' world outlives the
    // objects that use them.
    SpriteWorld world;
    std::unique_ptr<Probe> root;
    CCheckBoxObject* box = nullptr;
};

const R kMove{2, "Base Event", "sound_on"};
const R kDown{0, "Base Event", "sound_on"};
const R kClick{1, "Base Event", "sound_on"};
const R kOn{7, "Base Event", "sound_on"};
const R kOff{8, "Base Event", "sound_on"};
const R kDisabledClick{12, "disabled_click", "sound_on"};
} // namespace

TEST_F(CheckBoxTest, ReleaseOverItTogglesAndReportsWhichWay)
{
    EXPECT_EQ(box->GetSize(), Vector(50, 20, 0));
    // The toggle happens on release, and its on or off event arrives before the click. Moving off
    // keeps the check: 4 becomes 3, and moving back gives 4 again.
    Run({
        {"move onto it", 0, 0, 0, 3, 2, {kMove}},
        {"press changes nothing", 1, 0, 0, 3, 2, {kDown}},
        {"release checks it", 2, 0, 0, 3, 4, {kOn, kClick}},
        {"move off", 0, 100, 0, 0, 3, {}},
        {"move back", 0, 20, 5, 3, 4, {kMove}},
        {"release unchecks it", 2, 20, 5, 3, 2, {kOff, kClick}},
    });
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(CheckBoxTest, PressOutsideThenReleaseOverItToggles)
{
    // No press on the box is needed: the release alone toggles it when the mouse is over it, while
    // a release elsewhere changes nothing.
    Run({
        {"press outside", 1, 100, 0, 0, 1, {}},
        {"move onto it", 0, 0, 0, 3, 2, {kMove}},
        {"release over it", 2, 0, 0, 3, 4, {kOn, kClick}},
        {"move off", 0, 100, 0, 0, 3, {}},
        {"release off it", 2, 100, 0, 0, 3, {}},
    });
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(CheckBoxTest, DisabledSendsDisabledClickAndEnablingShowsUnchecked)
{
    // Checked first, so that state 1 after enabling shows that the check is lost on the way
    // through disabled.
    box->SetChecked(true);
    EXPECT_TRUE(root->received.empty()) << "SetChecked sends nothing";
    box->SetDisabled(true);
    Run({
        {"move onto it", 0, 0, 0, 3, 5, {kMove}},
        {"press", 1, 0, 0, 0, 5, {}},
        {"release", 2, 0, 0, 0, 5, {kDisabledClick}},
    });
    box->SetDisabled(false);
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_EQ(VisibleChildren(*box), std::vector<std::string>{"normal"});
}

TEST_F(CheckBoxTest, HiddenCheckBoxTakesNoInput)
{
    box->SetVisible(false);
    for (int action : {0, 1, 2})
        EXPECT_EQ(Act(action, 0, 0), WALK_NOT_HANDLED);
    EXPECT_TRUE(root->received.empty());
    EXPECT_EQ(box->GetState(), 1);
}

TEST_F(CheckBoxTest, SecondTextureSetUpReplacesTheSprites)
{
    // A checked box makes the return to state 1 below visible as an effect of the new set-up.
    box->SetChecked(true);
    box->SetFolderTextures("ui/check/");
    EXPECT_EQ(box->GetChildCount(), 5u);
    EXPECT_EQ(box->GetSize(), Vector(40, 40, 0));
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_EQ(VisibleChildren(*box), std::vector<std::string>{"normal"});
    // This sprite is 44 high while the box is 40, so the box does not take the height of its
    // tallest sprite.
    EXPECT_EQ(static_cast<CGraphicsObject*>(box->GetChild("clicked_over"))->GetSize(), Vector(40, 44, 0));
    // No reference to the first atlas is left once its sprites have been replaced.
    EXPECT_EQ(world.Refs("atlases/wid_0.png"), 0);
}

TEST(CCheckBoxObject, StateCallsBeforeTheSpritesDoNothingAndOddStatesKeepTheLastSprite)
{
    SpriteWorld world;
    qortest::StatePictures(world, "ui/check", "chk", kStates);
    CCheckBoxObject box("b");
    box.SetChecked(true);
    box.SetState(4);
    EXPECT_EQ(box.GetState(), 0);
    LoadElement(box, R"(<object texture="ui/check"/>)");
    box.SetState(3);
    // 9 is kept as the state number but has no sprite, so "clicked" from state 3 stays visible.
    box.SetState(9);
    EXPECT_EQ(box.GetState(), 9);
    EXPECT_EQ(VisibleChildren(box), std::vector<std::string>{"clicked"});
}
