// Levels of the data set in play: levels 1 and 25 with their tutorials,
// levels 75 and 150 with patches placed, the level's windows, the help pages,
// the left-hand layout, the relaxed panel, the time running out, and the end
// of the last level up to the end cut-scene and the map's final message.
#include "Tour.h"

#include "QOR/gui/CGraphicsObject.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTutorialWindow.h"

namespace tour
{
namespace
{
using quiltoras::CSceneQuiltoraGame;

// StartOn comes first in each test: it builds the game and the profile that the other helpers work
// on. Ok then closes the start window, and the test waits for a tutorial or for play before it
// touches a patch.
class LevelTour : public Tour
{
protected:
    // A player who has won the levels before this one, on its start window.
    CSceneQuiltoraGame* StartOn(int level, bool relaxed = false)
    {
        // Begin replaces the whole game, so pointers into an earlier one are dead after this.
        Begin();
        m_Player = NewPlayer(L"Annabelle", level - 1);
        // Set before the scene is shown, so the level is loaded with the mode already chosen.
        m_Player->SetWithoutTime(relaxed);
        // The scene has to be up before OpenLevel, which sends its load event to g_LevelScene and
        // returns null when there is none.
        Game().Engine().m_SceneManager.ShowScene("scene_quiltora_game");
        Game().Step();
        return OpenLevel(level);
    }
    bool Ok() { return ClickIn("StartLevelWindow", "ok_button"); }
    // Asked for anew on each use, since the window appears some time after the start window closes
    // and is null until then.
    quiltoras::CTutorialWindow* Tutorial() { return quiltoras::g_LevelScene->GetTutorialWindow(); }
    // Each tutorial step shown whole, then its goal met as a player meets it.
    void PlayTutorial(const std::string& prefix)
    {
        ASSERT_TRUE(Game().StepUntil([&] { return Tutorial() != nullptr; }, 3000, 40));
        // The guard ends the loop after 12 rounds even if a step never moves on.
        for (int guard = 0; guard < 12 && Tutorial() && !Tutorial()->IsComplete(); ++guard)
        {
            quiltoras::CTutorialWindow* t = Tutorial();
            ASSERT_TRUE(StepReady(t));
            // Read before the goal is met, because meeting it can move the tutorial on. Steps
            // count from zero, so step 0 gives the picture number 1.
            const int step = t->GetCurrentStep();
            Shot(prefix + std::to_string(step + 1));
            switch (t->GetGoal(step))
            {
            case quiltoras::GOAL_PATCH:
            case quiltoras::GOAL_PATCH_ENABLE_HINT:
                ASSERT_TRUE(PlaceOne()) << step;
                break;
            case quiltoras::GOAL_HINT:
                ASSERT_TRUE(Click("hint_button"));
                break;
            // Any goal other than a patch or the hint is answered with a click on the table.
            default:
                ClickTable();
                break;
            }
            Game().StepFor(900, 40);
        }
    }
    void ClickTable() { Game().ClickAt(Game().ToWindow(QOR::Vector(-450.0f, 200.0f, 0.0f))); }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    // The same holds for PlayTutorial and Pause.
    void PlaceSome(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(PlaceOne()) << i;
    }
    void Pause()
    {
        ASSERT_TRUE(Click("menu_button"));
        ASSERT_TRUE(WaitShown("PauseWindow"));
    }

    quiltoras::CQuiltorasPlayer* m_Player = nullptr;
};

TEST_P(LevelTour, FirstLevelWithItsTutorialAndWindows)
{
    ASSERT_NE(StartOn(1), nullptr);
    Shot("level_1_start_window");
    ASSERT_TRUE(Ok());
    // The skip button asks first; "no" keeps the tutorial.
    ASSERT_TRUE(Game().StepUntil([&] { return Tutorial() != nullptr; }, 3000, 40));
    ASSERT_TRUE(StepReady(Tutorial()));
    ASSERT_TRUE(Click("cancel_btn"));
    ASSERT_TRUE(WaitShown("CancelTutorialConfirm"));
    Shot("tutorial_skip_question");
    ASSERT_TRUE(ClickIn("CancelTutorialConfirm", "no"));
    Game().StepFor(500, 40);
    PlayTutorial("tutorial_step_");
    ASSERT_TRUE(WaitPlaying());
    // This patch stays wrong through all the pause windows below and is picked up again near the
    // end of the test.
    DropWrong({-430.0f, 230.0f, 0.0f});
    Game().StepFor(1500, 40);
    Shot("level_1_in_play");

    Pause();
    Shot("level_pause_window");
    ASSERT_TRUE(ClickIn("PauseWindow", "help_button"));
    ASSERT_TRUE(WaitShown("HelpWindow"));
    for (int page = 1; page <= 5; ++page)
    {
        Game().StepFor(700, 40);
        Shot("help_page_" + std::to_string(page));
        // Five pages need four clicks, so the last page gets none.
        if (page < 5)
        {
            ASSERT_TRUE(ClickIn("HelpWindow", "right"));
        }
    }
    ASSERT_TRUE(ClickIn("HelpWindow", "close"));
    Game().StepFor(500, 40);
    ASSERT_TRUE(ClickIn("PauseWindow", "option_button"));
    ASSERT_TRUE(WaitShown("optionsWindow"));
    Shot("level_options");
    ASSERT_TRUE(ClickIn("optionsWindow", "close_btn"));
    Game().StepFor(500, 40);
    ASSERT_TRUE(ClickIn("PauseWindow", "retry_button"));
    ASSERT_TRUE(WaitShown("RestartConfirm"));
    Shot("level_restart_question");
    // Each question is answered with "no", so the level and its wrong patch are still there when
    // the pause window closes.
    ASSERT_TRUE(ClickIn("RestartConfirm", "no"));
    Game().StepFor(500, 40);
    ASSERT_TRUE(ClickIn("PauseWindow", "menu_button"));
    ASSERT_TRUE(WaitShown("GoToMenuConfirm"));
    Shot("level_leave_question");
    ASSERT_TRUE(ClickIn("GoToMenuConfirm", "no"));
    Game().StepFor(500, 40);
    ASSERT_TRUE(ClickIn("PauseWindow", "return_button"));
    ASSERT_TRUE(WaitPlaying());

    // The wrong patch back to its place, then the rest.
    CSceneQuiltoraGame* level = quiltoras::g_LevelScene;
    // Loops over a copy of the ids, because putting a patch in its place can change the level's
    // own collection during the loop.
    for (int id : std::vector<int>(level->GetWrongPatches().begin(), level->GetWrongPatches().end()))
    {
        // The patch is taken from the table by its image here, not from a tape slot as in
        // PlaceOne.
        const POINT from = Game().CentreOf(level->GetPatch(id)->GetImage());
        Game().Host().MouseMove(from.x + 3, from.y + 3);
        Game().Step();
        Game().Drag(from,
                    Game().ToWindow(level->GetWorkspaceOrigin() + level->GetPatch(id)->GetPlacePosition()));
        Game().StepFor(400, 40);
    }
    // PlaceOne is false unless the patch settles, and the ASSERT then ends the test, so the loop
    // cannot spin on a patch that will not go in.
    while (level->GetTape()->GetUsedSlots() > 0)
        ASSERT_TRUE(PlaceOne());
    ASSERT_TRUE(WaitShown("TrophyWindow", 15000));
    Shot("trophy_window");
    ASSERT_TRUE(AnswerUpTo("EndLevelWindow"));
    Shot("level_1_end_window");
}

TEST_P(LevelTour, TurnedLevel25WithItsTutorial)
{
    ASSERT_NE(StartOn(25), nullptr);
    Shot("level_25_start_window");
    ASSERT_TRUE(Ok());
    PlayTutorial("turn_tutorial_step_");
    ASSERT_TRUE(WaitPlaying());
    // On a turned level PlaceOne may turn the table for each patch, so the angle in the picture
    // comes from the last one placed.
    PlaceSome(3);
    Game().StepFor(1000, 40);
    Shot("level_25_in_play");
    ASSERT_TRUE(Click("rotate_left_btn"));
    // Waits for the playing state again, so the picture is not taken in the middle of the turn.
    ASSERT_TRUE(WaitPlaying());
    Game().StepFor(500, 40);
    Shot("level_25_turned");
}

TEST_P(LevelTour, Level75PlacedAndLeftHanded)
{
    ASSERT_NE(StartOn(75), nullptr);
    Shot("level_75_start_window");
    ASSERT_TRUE(Ok());
    ASSERT_TRUE(WaitPlaying());
    PlaceSome(6);
    // Uses whatever patch is in the first slot after the six placed, so the tape must not be empty
    // by then.
    DropWrong({-420.0f, 250.0f, 0.0f});
    Game().StepFor(1500, 40);
    Shot("level_75_in_play");

    // The left-handed layout, chosen in the options of the pause window.
    Pause();
    ASSERT_TRUE(ClickIn("PauseWindow", "option_button"));
    ASSERT_TRUE(ClickIn("optionsWindow", "left_hand"));
    ASSERT_TRUE(ClickIn("optionsWindow", "close_btn"));
    Game().StepFor(500, 40);
    ASSERT_TRUE(ClickIn("PauseWindow", "return_button"));
    ASSERT_TRUE(WaitPlaying());
    // PlaceOne looks up the slot's position each time, so the same helper works after the layout
    // has changed sides.
    PlaceSome(2);
    Game().StepFor(1000, 40);
    Shot("level_75_left_hand");
}

TEST_P(LevelTour, TheClockRunsOut)
{
    ASSERT_NE(StartOn(2), nullptr);
    ASSERT_TRUE(Ok());
    ASSERT_TRUE(WaitPlaying());
    PlaceSome(2);
    // The last seconds flash the bar; then the time star is lost.
    const float limit = quiltoras::g_LevelScene->GetDownPanel()->GetLevelTime();
    // Stops about eight seconds short: a limit of 120 would wind 112000 ms. The limit must be
    // above 8 seconds, or the unsigned subtraction wraps to a huge wait. The 10000 ms wound next
    // carry the clock past the end.
    Wind(DWORD(limit * 1000.0f) - 8000);
    Shot("level_time_running_out");
    Wind(10000);
    Game().StepFor(1000, 40);
    Shot("level_out_of_time");

    // A mistake as well: the end window with two stars lost.
    DropWrong({-430.0f, 230.0f, 0.0f});
    // Ends the level without placing the patches that are left on the tape.
    quiltoras::g_LevelScene->DebugCompleteLevel();
    ASSERT_TRUE(AnswerUpTo("EndLevelWindow"));
    Shot("level_end_window_stars_lost");
}

TEST_P(LevelTour, RelaxedModeShowsNoClock)
{
    // The second argument turns the time limit off in the profile; the other tests leave it on.
    ASSERT_NE(StartOn(41, true), nullptr);
    Shot("level_relaxed_start_window");
    ASSERT_TRUE(Ok());
    ASSERT_TRUE(WaitPlaying());
    PlaceSome(4);
    Game().StepFor(1000, 40);
    Shot("level_relaxed_in_play");
}

TEST_P(LevelTour, TheLastLevelEndsWithTheCutSceneAndTheFinalMessage)
{
    ASSERT_NE(StartOn(150), nullptr);
    Shot("level_150_start_window");
    ASSERT_TRUE(Ok());
    ASSERT_TRUE(WaitPlaying());
    PlaceSome(10);
    DropWrong({-420.0f, 250.0f, 0.0f});
    Game().StepFor(1500, 40);
    Shot("level_150_in_play");

    quiltoras::g_LevelScene->DebugCompleteLevel();
    Game().StepFor(4000, 40);
    Shot("level_150_complete");
    ASSERT_TRUE(AnswerUpTo("EndLevelWindow"));
    Shot("level_150_end_window");
    ASSERT_TRUE(ClickIn("EndLevelWindow", "next_level_button"));
    // The label belongs to a scene that opens only after the click, so it is searched for on each
    // step and may be null at first.
    ASSERT_TRUE(Game().StepUntil(
        [&]
        {
            QOR::CBaseObject* label = Game().FindAnywhere("subtitleLabel");
            return label && label->IsVisible();
        },
        20000, 40));
    Game().StepFor(600, 40);
    Shot("cutscene_end");
    // The cut-scene runs to its end here, so the limit is two minutes, in coarser steps of 100 ms.
    ASSERT_TRUE(Game().StepUntil(
        [&] { return Game().TopScene() && Game().TopScene()->GetName() == "scene_map"; }, 120000, 100));
    ASSERT_TRUE(WaitShown("Confirm", 30000));
    Shot("map_final_message");
    ASSERT_TRUE(ClickIn("Confirm", "ok"));
    Game().StepFor(2500, 40);
    Shot("map_end");
}

// Runs every test above once per locale; the value goes into the game's configuration, the
// screenshot folder and the test's name.
INSTANTIATE_TEST_SUITE_P(Locales, LevelTour, testing::Values("en", "ru"), LocaleName);
} // namespace
} // namespace tour
