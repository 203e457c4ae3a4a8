// Completing a level: a turned workspace turns back the shorter way before
// the final effect, the cheat that places every patch leaves nothing behind
// in the tape, and the debug keys answer only as they should.
#include "PlayDriver.h"

#include "QOR/gui/CClip.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// The statistics key works in any state of the level; the other two are cheats and do nothing
// unless the cheats setting is on.
const UINT kKeyStatistics = 68, kKeyComplete = 85, kKeyReloadHint = 70;

// The level has 3 x 2 = 6 cells. A patchCount below 6 leaves the other cells settled from the
// start, so 4 means two settled and four to place.
FixtureLevel Level(int number, int patchCount, const char* rotate)
{
    FixtureLevel level;
    level.number = number;
    level.folder = 400 + number;
    level.material = "glass";
    level.columns = 3;
    level.rows = 2;
    level.patchCount = patchCount;
    level.rotate = rotate;
    level.tileWidth = 100;
    level.tileHeight = 90;
    return level;
}

// Returns the workspace's running angle tween, or null if it is not turning. Removed records are
// skipped, since they may still be in the list. Use the result before the next step, which can
// change that list.
const QOR::CTweenManager::TweenRecord* TurnOf(QOR::CBaseObject* workspace)
{
    for (const auto& r : QOR::g_Engine->m_TweenManager.GetRunning())
        if (r.object == workspace && r.channels[QOR::CTweenManager::CH_ANGLE] && !r.removed)
            return &r;
    return nullptr;
}

TEST(Completion, ATurnedWorkspaceTurnsBackTheShorterWayBeforeTheEffect)
{
    std::srand(3);
    PlayDriver play({Level(5, 4, "1")}, {{"cheats", "bool", "true"}, {"rotate_time_count", "float", "0.2"}});
    struct Case
    {
        int angle, change;
    };
    // The turn ends at the nearest multiple of 360: from 270 it goes on by 90 to 360, from 90 back
    // by 90 to 0, and from 180, where both ways are equal, forward. Each 45 degrees takes the
    // configured 0.2, so a change of 90 lasts 0.4.
    for (const Case& c : {Case{270, 90}, Case{90, -90}, Case{180, 180}, Case{45, -45}})
    {
        // The angle before ended in a completed level, so each one starts afresh.
        play.Reload(5);
        ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
        CSceneQuiltoraGame* scene = play.Scene();
        ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
        // A click turns by 45 degrees, so eight go all the way round. The limit ends the loop if
        // the angle is never reached, and the assertion after it then fails.
        for (int i = 0; i < 8 && scene->GetWorkspaceAngle() != c.angle; ++i)
        {
            play.Approach(play.Game().CentreOf(play.Game().Find("rotate_right_btn")));
            ASSERT_TRUE(play.Game().ClickObject("rotate_right_btn"));
            ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
        }
        ASSERT_EQ(scene->GetWorkspaceAngle(), c.angle);
        play.Game().PressKey(kKeyComplete);
        // Read before any step, so that the turn is seen as it was started.
        const auto* turn = TurnOf(scene->GetWorkspace());
        ASSERT_NE(turn, nullptr) << c.angle;
        EXPECT_FLOAT_EQ(turn->angle.change, float(c.change)) << c.angle;
        EXPECT_FLOAT_EQ(turn->duration, float(std::abs(c.change / 45)) * 0.2f) << c.angle;

        // The bar is full and the end sequence runs, but the effect waits
        // for the turn's end.
        auto* ivy = dynamic_cast<QOR::CClip*>(scene->GetFinalEffectContainer()->GetChild("Final_effect"));
        ASSERT_NE(ivy, nullptr);
        play.Game().Step();
        EXPECT_EQ(scene->GetState(), SCENE_COMPLETE) << c.angle;
        EXPECT_FALSE(ivy->IsVisible()) << c.angle;
        ASSERT_TRUE(
            play.Game().StepUntil([&] { return TurnOf(scene->GetWorkspace()) == nullptr; }, 3000, 17));
        ASSERT_TRUE(play.Game().StepUntil([&] { return ivy->IsVisible(); }, 200, 17)) << c.angle;
        // From 270 the turn ends at 360 and not at 0, so the rotation is compared modulo 360.
        EXPECT_NEAR(std::fmod(scene->GetWorkspace()->GetRotation(), 360.0f), 0.0f, 0.01f);
        ASSERT_GE(play.AnswerUpToEndWindow(), 0) << c.angle;
    }
}

TEST(Completion, PlacingEveryPatchByCheatLeavesNothingInTheTape)
{
    // Three slots for six patches keep three waiting in the queue, so the cheat has to place
    // patches from the slots and from the queue alike.
    PlayDriver play({Level(6, 6, "0")}, {{"cheats", "bool", "true"}, {"tape_max_slots", "int", "3"}});
    play.LoadAndPlay(6);
    CTape* tape = play.Tape();
    ASSERT_EQ(tape->GetQueue().size(), 3u);
    // Dropped away from its place first, so that the cheat also has a wrongly placed patch to deal
    // with.
    play.TakeAndDrop(0, {-400, 150, 0});
    play.Game().PressKey(kKeyComplete);
    EXPECT_EQ(play.CountInState(PATCH_SETTLED), 6);
    EXPECT_TRUE(tape->GetQueue().empty());
    EXPECT_EQ(tape->GetUsedSlots(), 0);
    EXPECT_TRUE(play.Scene()->GetWrongPatches().empty());
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Placed, 6);
    for (CPatch* patch : play.Scene()->GetPatches())
    {
        EXPECT_EQ(patch->GetParent(), play.Scene()->GetCorrectContainer());
        EXPECT_EQ(patch->GetColor().a, 255);
    }
    // The next clear of the tape must not free what the workspace now owns.
    play.Reload(6);
    EXPECT_EQ(play.Scene()->GetPatches().size(), 6u);
}

TEST(Completion, TheDebugKeysAnswerOnlyAsTheyShould)
{
    // The cheats setting is left out here, and the first key is pressed before play has begun.
    PlayDriver play({Level(7, 3, "0")});
    play.Load(7);
    // The statistics in every state, the cheats never without the setting.
    const std::string printed = qortest::Printed([&] { play.Game().PressKey(kKeyStatistics); });
    EXPECT_NE(printed.find("Info:"), std::string::npos);
    ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    // Using the hint starts its reload, which gives the reload key something to cut short; the
    // time left is checked at the end.
    play.Game().ClickObject("tape_container/Tape/hint_button");
    play.Game().PressKey(kKeyComplete);
    play.Game().PressKey(kKeyReloadHint);
    // Three patches are still on the tape, so 6 - 3 = 3 cells are settled; a cheat that worked
    // would make it 6.
    EXPECT_EQ(play.CountInState(PATCH_SETTLED), 6 - play.Tape()->GetUsedSlots());
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 3);
    EXPECT_GT(play.Tape()->GetHintReloadLeft(), 25.0f);
}
} // namespace

namespace
{
// Rotates a vector about the origin and sets z to 0: (1, 0) turned by 90 degrees becomes (0, 1).
QOR::Vector Turned(const QOR::Vector& v, int degrees)
{
    const float r = float(degrees) * 3.1415927f / 180.0f;
    return QOR::Vector(v.x * std::cos(r) - v.y * std::sin(r), v.y * std::cos(r) + v.x * std::sin(r), 0);
}

TEST(Completion, TwoCompletionsAtOnceTurnBackAndFinishOnce)
{
    std::srand(8);
    // The allowed miss of 20 leaves room for rounding in the drop point computed below.
    PlayDriver play({Level(5, 4, "1")}, {{"cheats", "bool", "true"}, {"patch_allowable_miss", "int", "20"}});
    play.LoadAndPlay(5);
    CSceneQuiltoraGame* scene = play.Scene();
    int slot = -1;
    // Looks for a patch on the tape that has an angle of its own, so that the workspace must be
    // turned to match and there is a turn to undo on completion.
    for (int i = 0; i < play.Tape()->GetUsedSlots() && slot < 0; ++i)
        if (play.Patch(play.Tape()->GetSlotPatch(i))->GetAngle() != 0)
            slot = i;
    ASSERT_NE(slot, -1);
    CPatch* patch = play.Patch(play.Tape()->GetSlotPatch(slot));
    for (int i = 0; i < 8 && scene->GetWorkspaceAngle() != patch->GetAngle(); ++i)
    {
        play.Approach(play.Game().CentreOf(play.Game().Find("rotate_right_btn")));
        ASSERT_TRUE(play.Game().ClickObject("rotate_right_btn"));
        ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
    }
    ASSERT_EQ(scene->GetWorkspaceAngle(), patch->GetAngle());

    // The patch settles and, while its place tween still runs, the cheat
    // places the rest: both ends of placing ask whether the level is done.
    play.DragTo(play.SlotPoint(slot), play.At(scene->GetWorkspaceOrigin() +
                                              Turned(patch->GetPlacePosition(), scene->GetWorkspaceAngle())));
    ASSERT_EQ(patch->GetState(), PATCH_SETTLED);
    play.Game().PressKey(kKeyComplete);
    play.Game().StepFor(400, 17);
    // Removed records are counted here as well, so a second turn started by the other completion
    // would show up. None at all is accepted, as the turn may be over by now.
    int turns = 0;
    for (const auto& r : QOR::g_Engine->m_TweenManager.GetRunning())
        turns += r.object == scene->GetWorkspace() && r.channels[QOR::CTweenManager::CH_ANGLE] ? 1 : 0;
    EXPECT_LE(turns, 1);
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    EXPECT_NEAR(std::fmod(scene->GetWorkspace()->GetRotation(), 360.0f), 0.0f, 0.01f);
    // One patch placed by hand and three by the cheat make 4; finishing twice would merge the
    // result twice and give 8.
    EXPECT_EQ(GetCurrentPlayer()->m_PutPatchesCount, 4);
}
} // namespace
