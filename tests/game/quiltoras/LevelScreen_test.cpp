// What a level in play looks like: the workspace, the tape and the panel as
// the layouts place them, saved as a screenshot to be looked at.
#include "PlayDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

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
    for (int i = 0; i < 3; ++i)
        play.TakeAndDrop(0, play.PlaceOnScreen(play.Tape()->GetSlotPatch(0)));
    play.TakeAndDrop(0, {-380, 180, 0});
    play.Game().StepFor(2000);
    const std::string path = play.Game().SaveScreenshot("level_in_play");
    ASSERT_FALSE(path.empty());
    std::printf("screenshot %s\n", path.c_str());
}
} // namespace
