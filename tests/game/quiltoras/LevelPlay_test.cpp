// A fixture level played from its start window to its settled end through
// posted mouse input only: wrong drops, the wrong-patch list's cap, the
// stars, the progress and the time.
#include "PlayDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// Plays one glass level from start to settled end, with counters, sounds and stars checked along
// the way. Four wrong drops come first, to overflow the wrong-patch list; then a loop brings the
// table patches and the tape patches to their places until all eight are settled. The later totals
// depend on those early drops: the mistakes stay at four and cost one star, while the other two
// are still earned.
FixtureLevel GlassLevel()
{
    FixtureLevel level;
    level.number = 2;
    level.folder = 102;
    level.material = "glass";
    level.columns = 4;
    level.rows = 2;
    level.patchCount = 7;
    level.staticIds = {7};
    level.time = 120.0f;
    return level;
}

TEST(LevelPlay, AFixtureLevelPlaysToItsSettledEndThroughTheMouse)
{
    PlayDriver play({GlassLevel()});
    play.LoadAndPlay(2);
    CSceneQuiltoraGame* scene = play.Scene();
    ASSERT_EQ(scene->GetPatches().size(), 8u);
    EXPECT_EQ(play.Patch(7)->GetState(), PATCH_SETTLED);
    // Seven patches are dealt but the tape shows five at a time, so the other two wait in the
    // queue.
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 5);
    EXPECT_EQ(play.Tape()->GetQueue().size(), 2u);
    EXPECT_EQ(play.Panel()->GetTotal(), 7);

    // One wrong drop: one mistake, the mistakes star lost once.
    const QOR::Vector wrong[4] = {{-400, 150, 0}, {-250, 150, 0}, {-100, 150, 0}, {50, 150, 0}};
    const int a = play.TakeAndDrop(0, wrong[0]);
    EXPECT_EQ(play.Patch(a)->GetState(), PATCH_ON_TABLE);
    // The static patch was settled by the load, so this drop is the first event that can change
    // the result.
    EXPECT_EQ(scene->GetLevelResult().m_Mistakes, 1);
    EXPECT_EQ(play.Panel()->GetStarKind(STAR_MISTAKES), STAR_LOST);
    EXPECT_EQ(play.PlayCount("star_lost"), 1);
    EXPECT_EQ(scene->GetWrongPatches(), std::vector<int>{a});

    // Three more: the fourth sends the oldest back to the tape.
    std::vector<int> dropped{a};
    for (int i = 1; i < 4; ++i)
        dropped.push_back(play.TakeAndDrop(0, wrong[i]));
    EXPECT_EQ(scene->GetLevelResult().m_Mistakes, 4);
    // The star is lost on the first mistake only; the three after it raise the count without
    // playing the sound again.
    EXPECT_EQ(play.PlayCount("star_lost"), 1);
    // The list holds three at most and drops its oldest entry first, so the fourth wrong patch
    // pushes out a, which goes back into a slot and has to be taken again later.
    EXPECT_EQ(scene->GetWrongPatches(), (std::vector<int>{dropped[1], dropped[2], dropped[3]}));
    EXPECT_EQ(play.Patch(a)->GetState(), PATCH_IN_SLOT);
    EXPECT_GT(play.PlayCount("patch_wrong_put_3"), 0);

    // Everything else on its place: table patches first, then the tape.
    for (int guard = 0; guard < 20 && play.CountInState(PATCH_SETTLED) < 8; ++guard)
    {
        if (!scene->GetWrongPatches().empty())
        {
            // The id is copied before the move, because settling the patch takes it off the list
            // and front() would then name another one.
            const int id = scene->GetWrongPatches().front();
            play.MoveTablePatch(id, play.PlaceOnScreen(id));
            EXPECT_EQ(play.Patch(id)->GetState(), PATCH_SETTLED) << "table patch " << id;
            continue;
        }
        const int id = play.Tape()->GetSlotPatch(0);
        ASSERT_NE(id, -1);
        play.TakeAndDrop(0, play.PlaceOnScreen(id));
        EXPECT_EQ(play.Patch(id)->GetState(), PATCH_SETTLED) << "tape patch " << id;
    }
    EXPECT_EQ(play.CountInState(PATCH_SETTLED), 8);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 0);
    // Eight patches are settled but only seven count as placed, since the static one was never
    // dealt.
    EXPECT_EQ(scene->GetLevelResult().m_Placed, 7);
    EXPECT_EQ(scene->GetLevelResult().m_Mistakes, 4);
    EXPECT_GT(play.PlayCount("patch_right_put_3"), 0);
    EXPECT_GT(play.PlayCount("patch_take_3"), 0);
    EXPECT_GT(play.PlayCount("patch_tape_put_3"), 0);
    EXPECT_TRUE(play.Panel()->IsClockStopped());

    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_SETTLED; }, 20000, 40));
    EXPECT_EQ(play.Panel()->GetStarKind(STAR_PROGRESS), STAR_TAKEN);
    EXPECT_EQ(play.Panel()->GetStarKind(STAR_MISTAKES), STAR_LOST);
    EXPECT_EQ(play.Panel()->GetStarKind(STAR_TIME), STAR_TAKEN);
    // Progress and time are taken and mistakes is lost, so 3 - 1 = 2 stars.
    EXPECT_EQ(scene->GetLevelResult().m_Stars, 2);
    // The result keeps whole seconds: the elapsed time is cut down, not rounded.
    EXPECT_EQ(scene->GetLevelResult().m_Time, int(play.Panel()->GetElapsed()));
    EXPECT_GT(scene->GetLevelResult().m_Time, 0);
    EXPECT_FLOAT_EQ(play.Panel()->GetProgressShown(), 1.0f);
    EXPECT_LT(play.Panel()->GetTimeLeft(), 1.0f);
}
} // namespace
