/*
 * Mouse and key input is sent through small trees of recording objects, and the tests check who
 * receives which event and what the walk returns. The mouse position is shared state, set before
 * each call. Hovering is kept between calls, so a press only counts for an object that an earlier
 * move has entered. That is why most tests move first, clear the recorded events and then press.
 */
#include "GuiProbe.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/EngineAccess.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QOR;
using qortest::MakeBox;
using qortest::Probe;
using R = Probe::Received;

namespace
{
class InputTest : public ::testing::Test
{
    qortest::DetachedEngine detached;

protected:
    void SetUp() override
    {
        InitSinTable();
        // An earlier test may have left the shared mouse position elsewhere. (0, 0) is also where
        // most boxes are placed.
        qortest::SetDetachedMousePosition(Vector(0, 0, 0));
        root = std::make_unique<Probe>("root");
    }
    void TearDown() override { qortest::SetDetachedMousePosition(Vector(0, 0, 0)); }
    static void MouseAt(float x, float y) { qortest::SetDetachedMousePosition(Vector(x, y, 0)); }

    std::unique_ptr<Probe> root;
};
} // namespace

TEST_F(InputTest, MovePressReleaseFollowTheProtocol)
{
    Probe* button = MakeBox("button", 0, 0);
    root->AddChild(button);

    struct Step
    {
        const char* what;
        float mx, my;
        int action; // 0 move, 1 press, 2 release
        int expected;
        std::vector<R> onButton;
        std::vector<R> onRoot;
    };
    // The steps depend on each other, since each starts from the hover state the last one left.
    // Return values are 0 for not taken and 3 for taken. In the records, 0 is a press, 1 a
    // release, 2 a move report, 5 entering and 6 leaving, followed by the event's name and its
    // sender.
    const std::vector<Step> steps = {
        {"press before any move is not taken", 0, 0, 1, 0, {}, {}},
        {"move onto it enters and lets the walk go on", 0, 0, 0, 0, {{5, "Base Event", "button"}}, {}},
        {"move over it again reports to the parent", 10, 10, 0, 3, {}, {{2, "Base Event", "button"}}},
        {"press reaches it and its parent",
         10,
         10,
         1,
         3,
         {{0, "Base Event", "button"}},
         {{0, "Base Event", "button"}}},
        {"release reaches only itself", 10, 10, 2, 3, {{1, "Base Event", "button"}}, {}},
        {"move off leaves and reports",
         300,
         300,
         0,
         3,
         {{6, "Base Event", "button"}},
         {{2, "Base Event", "button"}}},
        {"move elsewhere again asks nobody", 310, 300, 0, 0, {}, {}},
        {"press elsewhere is not taken", 310, 300, 1, 0, {}, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Cleared before each step, so the lists hold that step's events alone.
        button->received.clear();
        root->received.clear();
        MouseAt(step.mx, step.my);
        int r = step.action == 0   ? root->OnMouseMove()
                : step.action == 1 ? root->OnMouseDown(0)
                                   : root->OnMouseUp(0);
        EXPECT_EQ(r, step.expected);
        EXPECT_EQ(button->received, step.onButton);
        EXPECT_EQ(root->received, step.onRoot);
    }
}

TEST_F(InputTest, InactiveAndTransparentObjectsTakeNothing)
{
    struct Case
    {
        const char* what;
        bool visible, disabled, transparent;
        int expected;
    };
    struct Transparent : Probe
    {
        using Probe::Probe;
        bool transparent = false;
        bool IsMouseTransparent() override { return transparent; }
    };
    // The mouse is at (0, 0), inside the box, so the flags alone keep the object from being
    // entered. Inactive objects answer 1, while a transparent one answers 0, as if the mouse had
    // missed it.
    for (const Case& c : std::vector<Case>{{"hidden", false, false, false, 1},
                                           {"disabled", true, true, false, 1},
                                           {"mouse transparent", true, false, true, 0}})
    {
        SCOPED_TRACE(c.what);
        Transparent object("o");
        object.SetSizeF(100, 100, 0);
        object.SetClickable(true);
        object.SetVisible(c.visible);
        object.SetDisabled(c.disabled);
        object.transparent = c.transparent;
        EXPECT_EQ(object.OnMouseMove(), c.expected);
        EXPECT_FALSE(object.IsHovered());
        EXPECT_TRUE(object.received.empty());
    }
}

TEST_F(InputTest, EnteringTheTopObjectStillAsksTheOnesBelow)
{
    Probe* below = MakeBox("below", 0, 0);
    Probe* above = MakeBox("above", 0, 0);
    root->AddChild(below);
    // The child added last lies on top and is asked first.
    root->AddChild(above);
    // Entering does not count as taking the move, so the walk goes on and the box below is entered
    // in the same call.
    EXPECT_EQ(root->OnMouseMove(), WALK_NOT_HANDLED);
    EXPECT_TRUE(above->IsHovered());
    EXPECT_TRUE(below->IsHovered());
    // Once hovered, the top one reports 2 and the walk stops there.
    below->received.clear();
    EXPECT_EQ(root->OnMouseMove(), WALK_HANDLED);
    EXPECT_TRUE(below->received.empty());
}

TEST_F(InputTest, ClickableObjectKeepsTheMoveFromItsChildren)
{
    Probe* outer = MakeBox("outer", 0, 0, 200, 200);
    Probe* inner = MakeBox("inner", 0, 0, 50, 50);
    outer->AddChild(inner);
    root->AddChild(outer);
    // The mouse is inside both boxes. The outer one is clickable and answers before its child is
    // asked.
    root->OnMouseMove();
    EXPECT_TRUE(outer->IsHovered());
    EXPECT_FALSE(inner->IsHovered());
}

TEST_F(InputTest, KeysTravelToTheTopmostTakerAndItsParentIsTold)
{
    Probe* a = new Probe("a");
    Probe* b = new Probe("b");
    root->AddChild(a);
    root->AddChild(b);
    EXPECT_EQ(root->OnKeyDown(65), WALK_NOT_HANDLED); // the base object never takes a key
    a->takesKeys = true;
    // b lies on top but takes no keys, so the walk passes it and reaches a. The root then hears
    // about it once, as type 3 with a as sender.
    EXPECT_EQ(root->OnKeyDown(65), WALK_HANDLED);
    EXPECT_EQ(root->received, (std::vector<R>{{3, "Base Event", "a"}}));
    root->received.clear();
    // takesKeys covers presses only, so the release finds no taker and the root is told nothing.
    EXPECT_EQ(root->OnKeyUp(65), WALK_NOT_HANDLED);
    EXPECT_TRUE(root->received.empty());
    root->SetDisabled(true);
    // The same answer that inactive objects give to the mouse.
    EXPECT_EQ(root->OnKeyDown(65), 1);
}

// A sprite hands its own press to its parent and also reports 2, so the walk
// used to tell the parent a second time (a tape slot was taken out twice).
TEST_F(InputTest, PressOfAForwardingChildReachesEachReceiverOnce)
{
    Probe* holder = new Probe("holder");       // a plain parent that acts on presses
    Probe* container = new Probe("container"); // passes its children's events up
    container->forward = true;
    Probe* slot = MakeBox("slot", 0, 0);
    slot->forward = true;
    container->AddChild(slot);
    holder->AddChild(container);
    root->AddChild(holder);

    root->OnMouseMove();
    // The move above left enter events behind, which would spoil the exact comparison of the
    // press.
    for (Probe* p : {slot, container, holder})
        p->received.clear();
    // The press can reach the parents in two ways: passed up by the slot itself and reported by
    // the walk. Each receiver must still see it only once.
    EXPECT_EQ(root->OnMouseDown(0), 3);
    const std::vector<R> once = {{0, "Base Event", "slot"}};
    EXPECT_EQ(slot->received, once);
    EXPECT_EQ(container->received, once);
    EXPECT_EQ(holder->received, once);

    // Directly under the acting parent, too.
    Probe* slot2 = MakeBox("slot2", 400, 0);
    slot2->forward = true;
    holder->AddChild(slot2);
    holder->received.clear();
    MouseAt(400, 0);
    // The new slot has to be hovered before it can take a press, and the records of this move are
    // dropped again.
    root->OnMouseMove();
    holder->received.clear();
    root->OnMouseDown(0);
    EXPECT_EQ(holder->received, (std::vector<R>{{0, "Base Event", "slot2"}}));

    // The release still reaches the parent exactly once, through the sprite.
    holder->received.clear();
    root->OnMouseUp(0);
    EXPECT_EQ(holder->received, (std::vector<R>{{1, "Base Event", "slot2"}}));
}

TEST_F(InputTest, HoveredObjectMadeInactiveDoesNotTakeALaterPressElsewhere)
{
    struct Case
    {
        const char* what;
        bool hideParent; // else the object itself is disabled
    };
    for (const Case& c : std::vector<Case>{{"object disabled", false}, {"parent hidden", true}})
    {
        SCOPED_TRACE(c.what);
        Probe top("top");
        Probe* panel = new Probe("panel");
        Probe* button = MakeBox("button", 0, 0);
        panel->AddChild(button);
        top.AddChild(panel);
        MouseAt(0, 0);
        top.OnMouseMove();
        ASSERT_TRUE(button->IsHovered());

        if (c.hideParent)
            panel->SetVisible(false);
        else
            button->SetDisabled(true);
        // The mouse leaves while the object is inactive, and the object is made active again
        // without another move. The press then has to find it no longer hovered, even though no
        // normal move over an active object took place.
        MouseAt(300, 300);
        top.OnMouseMove();
        panel->SetVisible(true);
        button->SetDisabled(false);

        button->received.clear();
        EXPECT_EQ(top.OnMouseDown(0), 0);
        EXPECT_FALSE(button->IsHovered());
        // Only presses are ruled out. Other events, such as one for leaving, may be recorded.
        for (const R& r : button->received)
            EXPECT_NE(r.type, EVENT_MOUSE_DOWN);
    }
}

TEST_F(InputTest, HitTestFollowsRotationScaleAndParents)
{
    Probe* parent = new Probe("parent");
    // The parent has no size of its own and only shifts the bar to x = 100.
    parent->SetSizeF(0, 0, 0);
    parent->SetPositionF(100, 0, 0);
    Probe* bar = new Probe("bar");
    bar->SetSizeF(100, 20, 0);
    parent->AddChild(bar);
    root->AddChild(parent);

    // The bar covers x from 50 to 150 and y from -10 to 10, so (140, 0) is inside and (100, 40) is
    // not.
    EXPECT_TRUE(bar->IsContains(Vector(140, 0, 0)));
    EXPECT_FALSE(bar->IsContains(Vector(100, 40, 0)));
    // A quarter turn swaps the sides: x from 90 to 110, y from -50 to 50. Both answers turn round.
    bar->SetRotation(90.0f);
    EXPECT_FALSE(bar->IsContains(Vector(140, 0, 0)));
    EXPECT_TRUE(bar->IsContains(Vector(100, 40, 0)));
    // The parent's scale doubles the bar to y from -100 to 100. (100, 90) would lie outside
    // without it.
    parent->SetScaleF(2, 2, 1);
    EXPECT_TRUE(bar->IsContains(Vector(100, 90, 0)));
}
