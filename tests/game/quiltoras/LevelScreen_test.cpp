// What a level in play looks like: the workspace, the tape and the panel as
// the layouts place them, saved as a screenshot to be looked at.
#include "PlayDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// Brings levels into chosen states and saves a screenshot of each. The assertions mostly prove
// that the state was reached and a file was written; how the picture looks is left to the eye.
// Each test builds its own level and driver, and the steps before a screenshot decide what it
// shows, so their order matters.
TEST(LevelScreen, ALevelInPlayIsDrawnAsTheLayoutsPlaceIt)
{
    FixtureLevel level;
    level.number = 3;
    level.folder = 103;
    level.material = "paper";
    level.columns = 4;
    level.rows = 3;
    level.patchCount = 11;
    level.staticIds = {0, 5};
    PlayDriver play({level});
    play.LoadAndPlay(3);
    // Slot 0 is looked up again on each pass, so three different patches are settled before the
    // picture is taken.
    for (int i = 0; i < 3; ++i)
        play.TakeAndDrop(0, play.PlaceOnScreen(play.Tape()->GetSlotPatch(0)));
    // This point is meant to miss the patch's place, so that the picture also has a patch lying
    // loose on the table.
    play.TakeAndDrop(0, {-380, 180, 0});
    play.Game().StepFor(2000);
    const std::string path = play.Game().SaveScreenshot("level_in_play");
    ASSERT_FALSE(path.empty());
    // The layout is switched in the running level, so the second picture shows the same patches
    // mirrored to the other hand without a reload.
    play.Scene()->SetLeftHand(true);
    play.Game().StepFor(200, 40);
    EXPECT_FALSE(play.Game().SaveScreenshot("level_in_play_left_hand").empty());
}
} // namespace

namespace
{
TEST(LevelScreen, TheLevelsWindowsAreDrawnAsTheirLayoutsPlaceThem)
{
    FixtureLevel level;
    level.number = 4;
    level.folder = 104;
    level.material = "glass";
    level.columns = 2;
    level.rows = 1;
    level.patchCount = 2;
    level.time = 95.0f;
    PlayDriver play({level});
    // Load alone leaves the start window open, which is what the first picture needs; LoadAndPlay
    // would already have answered it.
    play.Load(4);
    EXPECT_FALSE(play.Game().SaveScreenshot("level_start_window").empty());
    ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    ASSERT_TRUE(play.Game().ClickObject("tape_container/Tape/menu_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.WindowShown("PauseWindow"); }, 2000, 40));
    EXPECT_FALSE(play.Game().SaveScreenshot("level_pause_window").empty());
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "return_button"));
    // Play has to be running again before the next drag, because a paused scene lets no patch be
    // taken.
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    play.TakeAndDrop(0, {-300, 150, 0});
    // The patch dropped just before must have landed wrong, as front() needs a list that is not
    // empty. Both arguments are worked out before the call, so they name the same patch.
    play.MoveTablePatch(play.Scene()->GetWrongPatches().front(),
                        play.PlaceOnScreen(play.Scene()->GetWrongPatches().front()));
    play.PlaceAll();
    // A negative answer means the end window was not reached, and the picture would show something
    // else.
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    EXPECT_FALSE(play.Game().SaveScreenshot("level_end_window").empty());
}
} // namespace

namespace
{
TEST(LevelScreen, ATurnedLevelShowsItsTurnButtonsBesideTheWorkspace)
{
    // A fixed seed makes whatever the load draws from rand the same on every run, so pictures can
    // be compared.
    std::srand(4);
    FixtureLevel level;
    level.number = 5;
    level.folder = 105;
    level.material = "cloth";
    level.columns = 3;
    level.rows = 2;
    level.patchCount = 6;
    level.rotate = "1";
    PlayDriver play({level});
    play.LoadAndPlay(5);
    EXPECT_TRUE(play.Game().Find("rotate_left_btn")->IsVisible());
    EXPECT_FALSE(play.Game().SaveScreenshot("level_turned").empty());
}
} // namespace
