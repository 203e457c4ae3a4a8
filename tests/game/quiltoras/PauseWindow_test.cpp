// The pause window's buttons, and re-activating the game, which pauses only
// a level in play.
#include "PlayDriver.h"

#include "quiltoras/CPauseWindow.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

FixtureLevel Level()
{
    FixtureLevel level;
    level.number = 8;
    level.folder = 508;
    level.material = "paper";
    level.columns = 3;
    level.rows = 1;
    level.patchCount = 3;
    return level;
}

struct PausePlay : PlayDriver
{
    PausePlay() : PlayDriver({Level()}) { LoadAndPlay(8); }
    bool OpenPause()
    {
        Approach(Game().CentreOf(Tape()->GetMenuButton()));
        return Game().ClickObject("tape_container/Tape/menu_button") &&
               Game().StepUntil([&] { return WindowShown("PauseWindow"); }, 2000, 40);
    }
    // Re-activation of the game's window, as the system reports it.
    void Reactivate()
    {
        Game().Host().Post(WM_ACTIVATEAPP, 0);
        Game().Step();
        Game().Host().Post(WM_ACTIVATEAPP, 1);
        Game().StepFor(300, 40);
    }
    bool Closed(const std::string& path)
    {
        return Game().StepUntil([&] { return Game().Find(path) == nullptr; }, 2000, 40);
    }
};

TEST(PauseWindow, EveryButtonDoesItsWorkAndNoKeepsThePauseOpen)
{
    PausePlay play;
    CSceneQuiltoraGame* scene = play.Scene();
    play.Game().ClickObject("tape_container/Tape/hint_button");
    const int hinted = scene->GetHintedIndex();
    ASSERT_NE(hinted, -1);

    // Paused: the hint rests, and comes back with play.
    ASSERT_TRUE(play.OpenPause());
    EXPECT_EQ(scene->GetState(), SCENE_PAUSED);
    EXPECT_EQ(play.Patch(hinted)->GetState(), PATCH_IN_SLOT);
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "return_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
    EXPECT_EQ(play.Patch(hinted)->GetState(), PATCH_HINTED);
    EXPECT_FALSE(play.Tape()->GetMenuButton()->IsDisabled());

    // The way out asks first; "no" leaves the pause working.
    ASSERT_TRUE(play.OpenPause());
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "menu_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/GoToMenuConfirm", "no"));
    ASSERT_TRUE(play.Closed("PauseWindow/GoToMenuConfirm"));
    EXPECT_TRUE(play.WindowShown("PauseWindow"));

    // Options and help open over it and close alone.
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "option_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/optionsWindow", "close_btn"));
    ASSERT_TRUE(play.Closed("PauseWindow/optionsWindow"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "help_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/HelpWindow", "close"));
    ASSERT_TRUE(play.Closed("PauseWindow/HelpWindow"));
    EXPECT_TRUE(play.WindowShown("PauseWindow"));
    EXPECT_EQ(scene->GetState(), SCENE_PAUSED);

    // Restart: "no" changes nothing, "yes" locks the menu and plays the level again.
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "retry_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/RestartConfirm", "no"));
    ASSERT_TRUE(play.Closed("PauseWindow/RestartConfirm"));
    EXPECT_FALSE(play.Tape()->GetMenuButton()->IsDisabled());
    play.TakeAndDrop(0, {-400, 150, 0}); // the pause is modal: nothing is taken
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 3);
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "retry_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/RestartConfirm", "yes"));
    EXPECT_TRUE(play.Tape()->GetMenuButton()->IsDisabled());
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.StartWindowShown(); }, 5000, 40));
    EXPECT_EQ(play.Scene()->GetLevelNumber(), 8);
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Hints, 0);
}

TEST(PauseWindow, ReactivationPausesOnlyALevelInPlay)
{
    PausePlay play;
    CSceneQuiltoraGame* scene = play.Scene();
    play.Reactivate();
    ASSERT_TRUE(play.WindowShown("PauseWindow"));
    EXPECT_EQ(scene->GetState(), SCENE_PAUSED);
    // Over a pause: no second one.
    play.Reactivate();
    int pauses = 0;
    for (QOR::CBaseObject* child : scene->GetChildren())
        pauses += child->GetName() == "PauseWindow" ? 1 : 0;
    EXPECT_EQ(pauses, 1);
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "return_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));

    // The end sequence, the settled level and its end window are never paused.
    play.PlaceAll();
    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_COMPLETE; }, 6000, 40));
    play.Reactivate();
    EXPECT_EQ(play.Game().Find("PauseWindow"), nullptr);
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    play.Reactivate();
    EXPECT_EQ(play.Game().Find("PauseWindow"), nullptr);
    EXPECT_EQ(scene->GetState(), SCENE_SETTLED);
    EXPECT_EQ(scene->GetLevelResult().m_Stars, 3);
}

// The release of a drag can go to another window: the game only hears that it
// lost and got back the activation. The patch must not stay on the pointer.
TEST(PauseWindow, ADragCutOffByLeavingTheGameEndsWithThePatchBackOnTheTape)
{
    for (const bool fromTable : {false, true})
    {
        SCOPED_TRACE(fromTable ? "a table patch" : "a tape patch");
        PausePlay play;
        CSceneQuiltoraGame* scene = play.Scene();
        const int used = play.Tape()->GetUsedSlots();
        const int id = play.Tape()->GetSlotPatch(0);
        POINT from = play.SlotPoint(0);
        if (fromTable)
        {
            play.TakeAndDrop(0, QOR::Vector(-400.0f, 150.0f, 0.0f));
            ASSERT_EQ(play.Patch(id)->GetState(), PATCH_ON_TABLE);
            from = play.Game().CentreOf(play.Patch(id)->GetImage());
        }
        const int mistakes = scene->GetLevelResult().m_Mistakes;
        play.Approach(from);
        play.Game().Host().MouseDown(from.x, from.y);
        play.Game().Step();
        const POINT away = play.At(QOR::Vector(-200.0f, -100.0f, 0.0f));
        for (int i = 1; i <= 4; ++i)
        {
            play.Game().Host().MouseMove(from.x + (away.x - from.x) * i / 4,
                                         from.y + (away.y - from.y) * i / 4);
            play.Game().Step();
        }
        ASSERT_EQ(play.Patch(id)->GetState(), PATCH_DRAGGED);

        play.Reactivate();
        EXPECT_EQ(scene->GetDraggedIndex(), -1);
        EXPECT_EQ(play.Patch(id)->GetState(), PATCH_IN_SLOT);
        EXPECT_EQ(play.Tape()->GetUsedSlots(), used);
        EXPECT_EQ(scene->GetLevelResult().m_Mistakes, mistakes) << "leaving the game is no wrong drop";
        ASSERT_TRUE(play.ClickInWindow("PauseWindow", "return_button"));
        ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));

        // The pointer moving on and letting go takes nothing with it.
        play.Game().Host().MouseMove(away.x + 40, away.y);
        play.Game().Step();
        play.Game().Host().MouseUp(away.x + 40, away.y);
        play.Settle();
        EXPECT_EQ(play.Patch(id)->GetState(), PATCH_IN_SLOT);
        play.PlaceAll();
        EXPECT_EQ(play.CountInState(PATCH_SETTLED), 3);
    }
}
} // namespace

namespace
{
TEST(PauseWindow, OptionsFromALevelApplyTheLayoutAtOnceAndARelaxedChangeRestarts)
{
    PausePlay play;
    CSceneQuiltoraGame* scene = play.Scene();
    ASSERT_FALSE(scene->IsLeftHand());
    ASSERT_TRUE(play.OpenPause());
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "option_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/optionsWindow", "left_hand"));
    EXPECT_TRUE(scene->IsLeftHand());
    EXPECT_EQ(scene->GetWorkspaceOrigin().x, 112.0f);
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/optionsWindow", "without_time"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/optionsWindow", "close_btn"));
    // The level is played again in the relaxed mode, in the new layout.
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.StartWindowShown(); }, 5000, 40));
    EXPECT_EQ(play.Game().Find("PauseWindow"), nullptr);
    EXPECT_TRUE(play.Scene()->IsRelaxed());
    EXPECT_TRUE(play.Scene()->IsLeftHand());
    EXPECT_TRUE(GetCurrentPlayer()->m_LeftHand);
}
} // namespace
