// A time throw from the title: its start window, its tutorial, the panel in
// play, a level's end, the pause window, and the run's end by time with the
// record window.
#include "Tour.h"

#include "quiltoras/CDownPanel.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTutorialWindow.h"

namespace tour
{
namespace
{
class TimeThrowTour : public Tour
{
protected:
    void PlayAll()
    {
        quiltoras::CTape* tape = quiltoras::g_LevelScene->GetTape();
        for (int guard = 0; guard < 60 && tape->GetUsedSlots() > 0; ++guard)
            ASSERT_TRUE(PlaceOne());
    }
};

TEST_P(TimeThrowTour, ARunFromTheTitle)
{
    Begin();
    NewPlayer(L"Annabelle", 30);
    OpenTitle();
    ASSERT_TRUE(Click("time_throw_btn"));
    ASSERT_TRUE(WaitShown("TimeThrowStartWindow", 8000));
    Shot("time_throw_start_window");
    ASSERT_TRUE(ClickIn("TimeThrowStartWindow", "ok_button"));

    // Its tutorial: two clicks, then a placed patch.
    auto tutorial = [] { return quiltoras::g_LevelScene->GetTutorialWindow(); };
    ASSERT_TRUE(Game().StepUntil([&] { return tutorial() != nullptr; }, 3000, 40));
    for (int step = 1; step <= 3; ++step)
    {
        ASSERT_TRUE(StepReady(tutorial()));
        Shot("time_throw_tutorial_step_" + std::to_string(step));
        if (step < 3)
            Game().ClickAt(Game().ToWindow(QOR::Vector(-450.0f, 200.0f, 0.0f)));
        else
            ASSERT_TRUE(PlaceOne());
        Game().StepFor(900, 40);
    }
    ASSERT_TRUE(WaitPlaying());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PlaceOne());
    Game().StepFor(800, 40);
    Shot("time_throw_in_play");

    ASSERT_TRUE(Click("menu_button"));
    ASSERT_TRUE(WaitShown("PauseWindow"));
    Shot("time_throw_pause_window");
    ASSERT_TRUE(ClickIn("PauseWindow", "return_button"));
    ASSERT_TRUE(WaitPlaying());

    PlayAll();
    ASSERT_TRUE(AnswerUpTo("TimeThrowEndWindow"));
    Shot("time_throw_level_end_window");
    ASSERT_TRUE(ClickIn("TimeThrowEndWindow", "next_level_button"));
    ASSERT_TRUE(WaitShown("TimeThrowStartWindow", 8000));
    Shot("time_throw_second_start_window");
    ASSERT_TRUE(ClickIn("TimeThrowStartWindow", "ok_button"));
    ASSERT_TRUE(WaitPlaying());

    // The run ends by time.
    const float limit = quiltoras::g_LevelScene->GetDownPanel()->GetLevelTime();
    Wind(DWORD(limit * 1000.0f));
    Game().StepFor(1000, 40);
    ASSERT_TRUE(AnswerUpTo("TimeThrowCompleteWindow"));
    // A first run is a record: its window comes over the run's end.
    ASSERT_TRUE(WaitShown("timeThrowRecordWindow", 4000));
    Shot("time_throw_record_window");
    ASSERT_TRUE(ClickIn("timeThrowRecordWindow", "ok_button"));
    Game().StepFor(800, 40);
    Shot("time_throw_run_end_window");
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeThrowTour, testing::Values("en", "ru"), LocaleName);
} // namespace
} // namespace tour
