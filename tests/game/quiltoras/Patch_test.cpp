// Where a dropped patch settles: a square of the allowed miss around its
// place, bounds included, and on turned levels only at the workspace's angle.
#include "PlayDriver.h"

#include "QOR/core/SinTable.h"
#include "quiltoras/CTape.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// Drops patches at measured distances and angles and checks whether they settle, stay on the table
// or cannot be taken at all. The allowed miss is set to 20 through the driver's settings, so the
// distances do not hang on the game's own value. Turned levels add a second condition, since the
// workspace and each patch have angles that must agree; the buttons change the workspace's angle,
// and input is blocked while it turns. Seeds are fixed before such a level is loaded, so its
// angles repeat from run to run.
FixtureLevel Level(int number, int patchCount, const char* rotate)
{
    FixtureLevel level;
    level.number = number;
    level.folder = 100 + number;
    level.material = "paper";
    level.columns = 4;
    level.rows = 2;
    level.patchCount = patchCount;
    level.rotate = rotate;
    level.tileWidth = 120;
    level.tileHeight = 100;
    return level;
}

TEST(Patch, ADropSettlesWithinTheMissSquareBoundsIncluded)
{
    PlayDriver play({Level(6, 8, "0")}, {{"patch_allowable_miss", "int", "20"}});
    play.LoadAndPlay(6);
    struct Case
    {
        float dx, dy;
        bool settles;
    };
    // A miss of 20 on both axes is about 28.3 away in a straight line and still settles, so each
    // axis is judged alone. One unit more on a single axis, 21 or -21, is enough to fail.
    const Case cases[] = {{20, -20, true}, {-20, 20, true}, {21, 0, false}, {0, -21, false}, {0, 0, true}};
    for (const Case& c : cases)
    {
        const int id = play.Tape()->GetSlotPatch(0);
        ASSERT_NE(id, -1);
        play.TakeAndDrop(0, play.PlaceOnScreen(id) + QOR::Vector(c.dx, c.dy, 0));
        EXPECT_EQ(play.Patch(id)->GetState(), c.settles ? PATCH_SETTLED : PATCH_ON_TABLE)
            << "miss " << c.dx << ", " << c.dy;
        if (c.settles)
        {
            EXPECT_EQ(play.Patch(id)->GetPosition(), play.Patch(id)->GetPlacePosition());
        }
    }
    // The two misses stay on the table and the three hits are placed, so no case disturbs the
    // next; each takes whatever patch is then in slot 0.
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Mistakes, 2);
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Placed, 3);
}

QOR::Vector Turned(const QOR::Vector& v, int degrees)
{
    // Degrees become radians, then the engine's table sine and cosine rotate the point about the
    // origin: (10, 0) at 90 degrees comes out near (0, 10).
    const float r = float(degrees) * 3.1415927f / 180.0f;
    const float s = QOR::TableSin(r), c = QOR::TableCos(r);
    return QOR::Vector(v.x * c - v.y * s, v.y * c + v.x * s, 0);
}

TEST(Patch, OnATurnedLevelAPatchSettlesOnlyAtTheWorkspacesAngle)
{
    std::srand(11);
    PlayDriver play({Level(7, 8, "yes")}, {{"patch_allowable_miss", "int", "20"}});
    play.LoadAndPlay(7);
    CSceneQuiltoraGame* scene = play.Scene();
    ASSERT_TRUE(scene->IsTurnedLevel());
    EXPECT_TRUE(play.Game().Find("rotate_left_btn")->IsVisible());
    for (CPatch* patch : scene->GetPatches())
    {
        // Angles are drawn in steps of 45 from 0 to 270, so 315 is never a starting angle.
        EXPECT_EQ(patch->GetAngle() % 45, 0);
        EXPECT_LE(patch->GetAngle(), 270);
    }
    EXPECT_LE(scene->GetWorkspaceAngle(), 270);

    const int id = play.Tape()->GetSlotPatch(0);
    CPatch* patch = play.Patch(id);
    // A failed ASSERT inside this lambda leaves only the lambda, not the test, so callers have to
    // check the angle themselves.
    auto turn = [&]
    {
        ASSERT_TRUE(play.Game().ClickObject("rotate_right_btn"));
        EXPECT_EQ(scene->GetState(), SCENE_TURNING);
        ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
    };
    // If the drawn angles already agree, one turn of 45 separates them; otherwise the wrong-angle
    // drop below would settle.
    if (scene->GetWorkspaceAngle() == patch->GetAngle())
        turn();
    // Origin and angle are read at each call, so the same lambda gives the right point again after
    // the workspace has turned.
    const auto onScreen = [&]
    { return scene->GetWorkspaceOrigin() + Turned(patch->GetPlacePosition(), scene->GetWorkspaceAngle()); };

    // However close, the wrong angle never settles.
    play.TakeAndDrop(0, onScreen());
    EXPECT_EQ(patch->GetState(), PATCH_ON_TABLE);

    // Eight steps of 45 make a full circle, so any angle the patch can have is met within the
    // loop.
    for (int i = 0; i < 8 && scene->GetWorkspaceAngle() != patch->GetAngle(); ++i)
        turn();
    ASSERT_EQ(scene->GetWorkspaceAngle(), patch->GetAngle());
    play.MoveTablePatch(id, onScreen());
    EXPECT_EQ(patch->GetState(), PATCH_SETTLED);
    // The settled patch hangs in the workspace's container, so its own angle goes to 0 and its
    // position is compared with its place unrotated. The small tolerance allows for rounding in
    // the rotation.
    EXPECT_EQ(patch->GetAngle(), 0);
    EXPECT_NEAR(patch->GetPosition().x, patch->GetPlacePosition().x, 0.01f);
    EXPECT_NEAR(patch->GetPosition().y, patch->GetPlacePosition().y, 0.01f);
    EXPECT_EQ(patch->GetParent(), scene->GetCorrectContainer());
}

TEST(Patch, AFlatLevelHidesTheTurnButtonsAndTurnsNothing)
{
    PlayDriver play({Level(8, 8, "0")});
    play.LoadAndPlay(8);
    EXPECT_FALSE(play.Scene()->IsTurnedLevel());
    EXPECT_FALSE(play.Game().Find("rotate_left_btn")->IsVisible());
    EXPECT_FALSE(play.Game().Find("rotate_right_btn")->IsVisible());
    EXPECT_EQ(play.Scene()->GetWorkspaceAngle(), 0);
    for (CPatch* patch : play.Scene()->GetPatches())
        EXPECT_EQ(patch->GetAngle(), 0);
}
} // namespace

namespace
{
TEST(Patch, DuringATurnPatchesTheTapeAndTheButtonsTakeNoInput)
{
    std::srand(5);
    PlayDriver play({Level(7, 8, "1")});
    play.LoadAndPlay(7);
    CSceneQuiltoraGame* scene = play.Scene();
    // Read before the click, as the expected end angle is worked out from it.
    const int angle = scene->GetWorkspaceAngle();
    ASSERT_TRUE(play.Game().ClickObject("rotate_right_btn"));
    ASSERT_EQ(scene->GetState(), SCENE_TURNING);
    EXPECT_TRUE(play.Tape()->GetMenuButton()->IsDisabled());
    const int used = play.Tape()->GetUsedSlots();
    const int first = play.Tape()->GetSlotPatch(0);
    // The pointer is moved and stepped before the press, so the slot is under it when the button
    // goes down and only the turn can be what stops the take.
    play.Game().Host().MouseMove(play.SlotPoint(0).x, play.SlotPoint(0).y);
    play.Game().Step();
    play.Game().Host().MouseDown(play.SlotPoint(0).x, play.SlotPoint(0).y);
    play.Game().Step();
    EXPECT_EQ(scene->GetDraggedIndex(), -1);
    EXPECT_EQ(play.Patch(first)->GetState(), PATCH_IN_SLOT);
    play.Game().Host().MouseUp(play.SlotPoint(0).x, play.SlotPoint(0).y);
    // Neither the disabled menu button nor a re-activation pauses a turn.
    play.Game().ClickObject("tape_container/Tape/menu_button");
    play.Game().Host().Post(WM_ACTIVATEAPP, 1);
    play.Game().Step();
    EXPECT_EQ(play.Game().Find("PauseWindow"), nullptr);
    // A second click while still turning must not queue another turn: from 270 the workspace ends
    // at 315, not at 360 wrapped to 0.
    ASSERT_TRUE(play.Game().ClickObject("rotate_right_btn"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_PLAYING; }, 2000, 40));
    EXPECT_EQ(scene->GetWorkspaceAngle(), (angle + 45) % 360);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), used);
    EXPECT_FALSE(play.Tape()->GetMenuButton()->IsDisabled());
}
} // namespace
