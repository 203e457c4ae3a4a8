// The score panel's clock: a level whose time runs out loses its time star
// once and keeps counting, the low-time flash stays in range at any frame
// time, and the end sequence then skips the time star.
#include "PlayDriver.h"

#include "QOR/gui/CSliderObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

FixtureLevel ShortTime(float seconds)
{
    FixtureLevel level;
    level.number = 6;
    level.folder = 106;
    level.material = "stone";
    level.columns = 2;
    level.rows = 1;
    level.patchCount = 2;
    level.time = seconds;
    return level;
}

TEST(DownPanel, ATimeOutLosesTheTimeStarOnceAndTheEndSkipsIt)
{
    PlayDriver play({ShortTime(4.0f)});
    play.LoadAndPlay(6);
    CDownPanel* panel = play.Panel();
    QOR::CGraphicsObject* fill = panel->GetTimeSlider()->GetFill();
    ASSERT_NE(fill, nullptr);

    // The last quarter flashes the bar; its blue never leaves 0..51, however
    // short or long the frames.
    int lowest = 255, highest = 0;
    play.Game().StepUntil([&] { return panel->GetTimeLeft() < 0.9f; }, 5000, 40);
    for (DWORD frame : {17u, 1u, 40u, 5u})
        for (int i = 0; i < 30 && !panel->IsTimeOver(); ++i)
        {
            play.Game().Step(frame);
            lowest = std::min<int>(lowest, fill->GetOwnColor().b);
            highest = std::max<int>(highest, fill->GetOwnColor().b);
        }
    EXPECT_EQ(play.PlayCount("time_out"), 1);
    EXPECT_LE(highest, 51);
    EXPECT_GT(highest, 20);

    ASSERT_TRUE(play.Game().StepUntil([&] { return panel->IsTimeOver(); }, 3000, 40));
    EXPECT_EQ(panel->GetStarKind(STAR_TIME), STAR_LOST);
    EXPECT_EQ(play.PlayCount("star_lost"), 1);
    const float elapsed = panel->GetElapsed();
    play.Game().StepFor(1000, 40);
    EXPECT_GT(panel->GetElapsed(), elapsed + 0.9f);
    EXPECT_EQ(play.PlayCount("star_lost"), 1);
    EXPECT_EQ(play.PlayCount("time_out"), 1);
    (void)lowest;

    for (int i = 0; i < 2; ++i)
        play.TakeAndDrop(0, play.PlaceOnScreen(play.Tape()->GetSlotPatch(0)));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_SETTLED; }, 10000, 40));
    EXPECT_EQ(panel->GetStarKind(STAR_PROGRESS), STAR_TAKEN);
    EXPECT_EQ(panel->GetStarKind(STAR_MISTAKES), STAR_TAKEN);
    EXPECT_EQ(panel->GetStarKind(STAR_TIME), STAR_LOST);
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Stars, 2);
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Time, int(panel->GetElapsed()));
    EXPECT_GE(play.Scene()->GetLevelResult().m_Time, 5);
    EXPECT_EQ(play.PlayCount("star_lost"), 1);
}

TEST(DownPanel, TheClockWaitsForTheStartWindowAndStopsAtTheLastPatch)
{
    PlayDriver play({ShortTime(60.0f)});
    play.Load(6);
    play.Game().StepFor(1000, 40);
    EXPECT_TRUE(play.Panel()->IsClockStopped());
    EXPECT_FLOAT_EQ(play.Panel()->GetElapsed(), 0.0f);
    ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    EXPECT_FALSE(play.Panel()->IsClockStopped());
    for (int i = 0; i < 2; ++i)
        play.TakeAndDrop(0, play.PlaceOnScreen(play.Tape()->GetSlotPatch(0)));
    // Stopped as the last patch settles, before the bar has filled.
    EXPECT_TRUE(play.Panel()->IsClockStopped());
    EXPECT_LT(play.Panel()->GetProgressShown(), 1.0f);
    const float elapsed = play.Panel()->GetElapsed();
    play.Game().StepFor(500, 40);
    EXPECT_FLOAT_EQ(play.Panel()->GetElapsed(), elapsed);
}
} // namespace
