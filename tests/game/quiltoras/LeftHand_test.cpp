// The two layouts of the level screen: the tape on the right (workspace at
// the upper left) or, for the left hand, mirrored, with patches settling at
// the same place moved by the tape's width.
#include "PlayDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

FixtureLevel TurnedLevel()
{
    FixtureLevel level;
    level.number = 9;
    level.folder = 109;
    level.material = "paper";
    level.columns = 3;
    level.rows = 2;
    level.patchCount = 6;
    level.rotate = "1";
    return level;
}

TEST(LeftHand, BothLayoutsPlaceTheScreensPartsAsTheyShould)
{
    PlayDriver play({TurnedLevel()});
    play.LoadAndPlay(9);
    CSceneQuiltoraGame* scene = play.Scene();
    struct Expect
    {
        bool left;
        float originX;
        int tapeHotSpot, panelHotSpot;
        float leftButtonX, rightButtonX, effectX, guiScaleX;
    };
    // W 800, S 1024, T 224; the buttons' layout x are -368 and -480.
    const Expect layouts[] = {{false, -112, QOR::HS_UR, QOR::HS_DL, -480, 256, 0, 0.75f},
                              {true, 112, QOR::HS_UL, QOR::HS_DR, -256, 480, 224, -0.75f},
                              {false, -112, QOR::HS_UR, QOR::HS_DL, -480, 256, 0, 0.75f}};
    for (const Expect& e : layouts)
    {
        scene->SetLeftHand(e.left);
        EXPECT_EQ(scene->GetWorkspaceOrigin(), QOR::Vector(e.originX, -74, 0)) << e.left;
        EXPECT_EQ(scene->GetWorkspace()->GetPosition(), scene->GetWorkspaceOrigin());
        EXPECT_EQ(scene->GetBackground()->GetPosition(), scene->GetWorkspaceOrigin());
        EXPECT_EQ(scene->GetTapeContainer()->GetHotSpot(), e.tapeHotSpot);
        EXPECT_EQ(scene->GetTapeContainer()->GetAnchor(), e.tapeHotSpot);
        EXPECT_EQ(scene->GetDownPanelContainer()->GetHotSpot(), e.panelHotSpot);
        EXPECT_EQ(play.Game().Find("rotate_left_btn")->GetPosition(), QOR::Vector(e.leftButtonX, 0, 0));
        EXPECT_EQ(play.Game().Find("rotate_right_btn")->GetPosition(), QOR::Vector(e.rightButtonX, 0, 0));
        EXPECT_EQ(scene->GetFinalEffectContainer()->GetPosition(), QOR::Vector(e.effectX, 0, 0));
        EXPECT_EQ(scene->GetGuiBackground()->GetScale(), QOR::Vector(e.guiScaleX, 0.75f, 0));
        EXPECT_EQ(play.Game().Find("tape_container/Tape/patches_overlay")->GetScale(),
                  QOR::Vector(e.guiScaleX, 0.75f, 0));
        // The tape strip sits against the screen's edge on its side.
        const float tapeLeft = scene->GetTapeContainer()->GetWorldTransform().position.x;
        EXPECT_FLOAT_EQ(tapeLeft, e.left ? -512.0f : 512.0f);
    }
}

TEST(LeftHand, PatchesSettleAtTheirPlaceMovedByTheTapeWidth)
{
    FixtureLevel level = TurnedLevel();
    level.rotate = "0";
    PlayDriver play({level});
    play.LoadAndPlay(9);
    CSceneQuiltoraGame* scene = play.Scene();
    // A patch lying on the table moves with the workspace, out from under the tape.
    const int lying = play.TakeAndDrop(0, {-400, 150, 0});
    ASSERT_EQ(play.Patch(lying)->GetState(), PATCH_ON_TABLE);
    scene->SetLeftHand(true);
    play.Settle();
    EXPECT_EQ(play.Patch(lying)->GetPosition(), QOR::Vector(-176, 150, 0));

    const int id = play.Tape()->GetSlotPatch(0);
    const QOR::Vector place = play.Patch(id)->GetPlacePosition();
    const QOR::Vector rightHandPlace(place.x + qortest::kFixtureKx, place.y + qortest::kFixtureKy, 0);
    play.TakeAndDrop(0, rightHandPlace + QOR::Vector(224, 0, 0));
    EXPECT_EQ(play.Patch(id)->GetState(), PATCH_SETTLED);
    const QOR::Vector world = play.Patch(id)->GetWorldTransform().position;
    EXPECT_NEAR(world.x, rightHandPlace.x + 224, 0.01f);
    EXPECT_NEAR(world.y, rightHandPlace.y, 0.01f);

    // The tape is on the left now: a patch carried back over it returns.
    const int next = play.Tape()->GetSlotPatch(0);
    const int used = play.Tape()->GetUsedSlots();
    play.DragTo(play.SlotPoint(0), play.At({-100, 150, 0}));
    play.Settle();
    ASSERT_EQ(play.Patch(next)->GetState(), PATCH_ON_TABLE);
    play.MoveTablePatch(next, {-400, 0, 0});
    EXPECT_EQ(play.Patch(next)->GetState(), PATCH_IN_SLOT);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), used);
}
} // namespace
