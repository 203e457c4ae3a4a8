// The hint button: which patch it chooses in each situation, its reload,
// and that no hint is left on a patch that leaves its place in the game.
#include "PlayDriver.h"

#include "QOR/gui/CLabelObject.h"
#include "QOR/particles/CEmmiter.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

const int kKeyReloadHint = 70;

FixtureLevel StoneLevel(int patchCount)
{
    FixtureLevel level;
    level.number = 5;
    level.folder = 105;
    level.material = "stone";
    level.columns = 4;
    level.rows = 2;
    level.patchCount = patchCount;
    return level;
}

struct HintPlay : PlayDriver
{
    explicit HintPlay(int patchCount) : PlayDriver({StoneLevel(patchCount)}, {{"cheats", "bool", "true"}})
    {
        LoadAndPlay(5);
    }
    // The hint button, then its reload at once.
    std::string PressHint()
    {
        std::string printed = qortest::Printed(
            [&]
            {
                Approach(Game().CentreOf(Tape()->GetHintButton()));
                Game().ClickObject("tape_container/Tape/hint_button");
                Settle();
            });
        Game().PressKey(kKeyReloadHint);
        return printed;
    }
    int Hinted() { return Scene()->GetHintedIndex(); }
    int Hints() { return Scene()->GetLevelResult().m_Hints; }
};

TEST(Hints, TheHintChoosesAsItsTableSays)
{
    HintPlay play(2);
    CTape* tape = play.Tape();
    ASSERT_EQ(tape->GetUsedSlots(), 2);

    // Two patches on the tape, none hinted: always the first slot.
    play.PressHint();
    EXPECT_EQ(play.Hinted(), tape->GetSlotPatch(0));
    EXPECT_EQ(play.Patch(play.Hinted())->GetState(), PATCH_HINTED);
    EXPECT_TRUE(tape->IsSlotHintShown());
    EXPECT_EQ(tape->GetSlotHintEmitter()->GetParent(), tape->GetSlotObject(0));
    EXPECT_EQ(play.Hints(), 1);
    EXPECT_EQ(play.PlayCount("hint_use"), 1);

    // Taking the hinted patch ends its hint; one patch left: it is hinted.
    const int first = play.TakeAndDrop(0, {-400, 150, 0});
    EXPECT_EQ(play.Patch(first)->GetState(), PATCH_ON_TABLE);
    EXPECT_NE(play.Hinted(), first);
    play.PressHint();
    EXPECT_EQ(play.Hinted(), tape->GetSlotPatch(0));

    // An empty tape: a table patch.
    const int second = play.TakeAndDrop(0, {-200, 150, 0});
    EXPECT_EQ(play.Hinted(), -1);
    play.PressHint();
    ASSERT_TRUE(play.Hinted() == first || play.Hinted() == second);
    EXPECT_EQ(play.Patch(play.Hinted())->GetState(), PATCH_HINTED);

    // Picking another table patch up ends the hint; with one table patch
    // left and hinted, a further hint keeps it and still counts.
    const int other = play.Hinted() == first ? second : first;
    const int remaining = play.Hinted();
    play.MoveTablePatch(other, play.PlaceOnScreen(other));
    ASSERT_EQ(play.Patch(other)->GetState(), PATCH_SETTLED);
    EXPECT_EQ(play.Hinted(), -1);
    EXPECT_EQ(play.Patch(remaining)->GetState(), PATCH_ON_TABLE);
    play.PressHint();
    EXPECT_EQ(play.Hinted(), remaining);
    const int before = play.Hints();
    play.PressHint();
    EXPECT_EQ(play.Hinted(), remaining);
    EXPECT_EQ(play.Patch(remaining)->GetState(), PATCH_HINTED);
    EXPECT_EQ(play.Hints(), before + 1);
    const int hinted = remaining;

    // Picking a hinted table patch up stops its pulse; nothing stays hinted.
    play.MoveTablePatch(hinted, play.PlaceOnScreen(hinted));
    EXPECT_EQ(play.Patch(hinted)->GetState(), PATCH_SETTLED);
    EXPECT_EQ(play.Hinted(), -1);
    EXPECT_TRUE(play.Scene()->GetWrongPatches().empty());
}

TEST(Hints, WithNothingLeftTheHintStillCountsAndReloads)
{
    HintPlay play(1);
    const int only = play.Tape()->GetSlotPatch(0);
    play.TakeAndDrop(0, play.PlaceOnScreen(only));
    ASSERT_EQ(play.Patch(only)->GetState(), PATCH_SETTLED);
    // The bar is still filling: play goes on with nothing left to hint.
    ASSERT_EQ(play.Scene()->GetState(), SCENE_PLAYING);
    const std::string printed = play.PressHint();
    EXPECT_NE(printed.find("Enable show hint for patch on table, becouse no patch on table"),
              std::string::npos);
    EXPECT_EQ(play.Hints(), 1);
    EXPECT_EQ(play.PlayCount("hint_use"), 1);
    EXPECT_EQ(play.Hinted(), -1);
}

TEST(Hints, TheReloadCountsThirtySecondsDownOnTheButton)
{
    HintPlay play(2);
    play.Approach(play.Game().CentreOf(play.Tape()->GetHintButton()));
    play.Game().ClickObject("tape_container/Tape/hint_button");
    QOR::CBaseObject* button = play.Tape()->GetHintButton();
    auto* timer = dynamic_cast<QOR::CLabelObject*>(button->GetChild("timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_TRUE(timer->IsVisible());
    EXPECT_EQ(timer->GetText().substr(0, 1), L"2");
    play.Game().StepFor(10000, 40);
    EXPECT_EQ(timer->GetText().substr(0, 2), L"19");
    EXPECT_EQ(play.PlayCount("hint_reload"), 0);
    play.Game().StepFor(20100, 40);
    EXPECT_FALSE(button->IsDisabled());
    EXPECT_FALSE(timer->IsVisible());
    EXPECT_EQ(play.PlayCount("hint_reload"), 1);
}
} // namespace

namespace
{
TEST(Hints, NoHintStaysOnAPatchThatLeavesForTheQueueAndTheGlitterFollowsItsSlot)
{
    HintPlay play(6);
    CTape* tape = play.Tape();
    CSceneQuiltoraGame* scene = play.Scene();
    const int away = play.TakeAndDrop(4, {-400, 150, 0});
    ASSERT_EQ(play.Patch(away)->GetState(), PATCH_ON_TABLE);
    ASSERT_EQ(tape->GetUsedSlots(), 5);
    ASSERT_TRUE(tape->GetQueue().empty());

    // The first slot's patch hinted, then a patch sent back onto the full
    // tape pushes it into the queue: its hint, pulse and glitter end there.
    const int first = tape->GetSlotPatch(0);
    scene->HintPatch(first);
    tape->ShowSlotHint(0);
    play.Settle();
    tape->SendBack(away);
    play.Settle();
    EXPECT_EQ(play.Patch(first)->GetState(), PATCH_QUEUED);
    EXPECT_EQ(play.Hinted(), -1);
    EXPECT_FALSE(tape->IsSlotHintShown());
    EXPECT_EQ(play.Patch(first)->GetScale().x, 1.0f);

    // A hinted patch that moves down a slot takes the glitter along.
    const int upper = play.TakeAndDrop(4, {-400, -250, 0});
    play.TakeAndDrop(4, {-250, 150, 0});
    ASSERT_EQ(play.Patch(upper)->GetState(), PATCH_ON_TABLE);
    ASSERT_EQ(tape->GetUsedSlots(), 4);
    const int hinted = tape->GetSlotPatch(1);
    scene->HintPatch(hinted);
    tape->ShowSlotHint(1);
    tape->SendBack(upper);
    play.Settle();
    EXPECT_EQ(tape->GetSlotPatch(0), upper);
    EXPECT_EQ(tape->GetSlotPatch(2), hinted);
    EXPECT_EQ(play.Hinted(), hinted);
    EXPECT_EQ(tape->GetSlotHintEmitter()->GetParent(), tape->GetSlotObject(2));

    // Stopping a hint twice leaves the patch where the first stop put it.
    CPatch* patch = play.Patch(hinted);
    patch->StopHint(true);
    EXPECT_EQ(patch->GetState(), PATCH_IN_SLOT);
    patch->StopHint(true);
    patch->StopHint(false);
    EXPECT_EQ(patch->GetState(), PATCH_IN_SLOT);
}

TEST(Hints, TheFirstTutorialsSecondSlotFallsBackToTheFirstWithOnePatch)
{
    FixtureLevel level = StoneLevel(1);
    level.number = 1;
    level.folder = 110;
    PlayDriver play({level}, {{"cheats", "bool", "true"}});
    play.LoadAndPlay(1);
    play.Scene()->SetTutorialShown(true);
    ASSERT_EQ(play.Tape()->GetUsedSlots(), 1);
    // Level 1 opens the tutorial, whose first step keeps the hint for later.
    play.Tape()->GetHintButton()->SetDisabled(false);
    play.Game().ClickObject("tape_container/Tape/hint_button");
    EXPECT_EQ(play.Scene()->GetHintedIndex(), play.Tape()->GetSlotPatch(0));
    EXPECT_EQ(play.Tape()->GetSlotHintEmitter()->GetParent(), play.Tape()->GetSlotObject(0));
}
} // namespace
