// Loading a level from its files: what is dealt to the tape, what is placed
// at once, what the panel counts to, and what bad level data is refused.
#include "PlayDriver.h"

#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// Builds small fixture levels, loads them through the play driver and checks how their patches are
// split between the tape and the workspace. A four by two grid gives eight patches with ids 0 to
// 7; static ones and those beyond the patch count start settled, the rest are dealt to the tape
// and make up the panel's total. Other cases run such a level to its end, or feed in bad level
// numbers and object ids and read the refusals from the printed output.
FixtureLevel Level(int number, int patchCount, std::vector<int> statics, const char* material = "")
{
    FixtureLevel level;
    level.number = number;
    level.folder = 200 + number;
    level.material = material;
    level.columns = 4;
    level.rows = 2;
    level.patchCount = patchCount;
    level.staticIds = statics;
    level.tileWidth = 120;
    level.tileHeight = 100;
    return level;
}

void PlaceEverything(PlayDriver& play)
{
    // Slot 0 is read afresh on each pass because the drop before it changed the tape. The guard of
    // ten passes keeps a patch that refuses to settle from looping forever.
    for (int guard = 0; guard < 10 && play.Tape()->GetUsedSlots() > 0; ++guard)
    {
        const int id = play.Tape()->GetSlotPatch(0);
        play.TakeAndDrop(0, play.PlaceOnScreen(id));
    }
}

TEST(LevelLoad, PatchesBeyondThePatchCountAndStaticOnesAreSettledAtLoad)
{
    PlayDriver play({Level(2, 3, {0})});
    play.Load(2);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 3);
    EXPECT_TRUE(play.Tape()->GetQueue().empty());
    // Of eight patches one is static and three of the other seven are dealt, so four are left
    // over: 4 + 1 = 5 settled.
    EXPECT_EQ(play.CountInState(PATCH_SETTLED), 5);
    EXPECT_EQ(play.Patch(0)->GetState(), PATCH_SETTLED);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(play.Tape()->GetSlotPatch(i), 0);
    // Patches settled by the load are not the player's work, so they count neither as placed nor
    // towards the total.
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Placed, 0);
    EXPECT_EQ(play.Panel()->GetTotal(), 3);
    EXPECT_EQ(play.Panel()->GetPlaced(), 0);
    // Settled at load means on its place in the workspace.
    for (CPatch* patch : play.Scene()->GetPatches())
        if (patch->GetState() == PATCH_SETTLED)
        {
            EXPECT_EQ(patch->GetParent(), play.Scene()->GetCorrectContainer());
            EXPECT_EQ(patch->GetPosition(), patch->GetPlacePosition());
        }
}

TEST(LevelLoad, AShortLevelCountsToWhatItCanDealAndStillEnds)
{
    // Three dealable patches where the list asks for nine; no material.
    PlayDriver play({Level(3, 9, {3, 4, 5, 6, 7})});
    // Five of the eight patches are static, which leaves 8 - 5 = 3 to deal. The total has to drop
    // from nine to three, or the level could never be completed.
    play.LoadAndPlay(3);
    EXPECT_EQ(play.Scene()->GetPatchCount(), 3);
    EXPECT_EQ(play.Panel()->GetTotal(), 3);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 3);
    PlaceEverything(play);
    // The empty material name reads as number 1, which is the suffix of the sounds played.
    EXPECT_GT(play.PlayCount("patch_take_1"), 0);
    EXPECT_GT(play.PlayCount("patch_right_put_1"), 0);
    EXPECT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_SETTLED; }, 15000, 40));
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Stars, 3);
}

TEST(LevelLoad, ALevelWithNothingToDealEndsAtOnce)
{
    PlayDriver play({Level(4, 3, {0, 1, 2, 3, 4, 5, 6, 7})});
    const std::string printed = qortest::Printed([&] { play.Load(4); });
    EXPECT_NE(printed.find("The ShufflePatches are empty!"), std::string::npos);
    EXPECT_EQ(play.Tape()->GetUsedSlots(), 0);
    // Even with nothing to place, the level ends only after its start window has been answered.
    ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
    EXPECT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_SETTLED; }, 8000, 40));
}

TEST(LevelLoad, BadLevelNumbersMessagesAndObjectIdsAreRefused)
{
    // The highest listed number, 5, sets the upper bound of the range named in the messages below,
    // although only levels 2 and 5 are given here.
    PlayDriver play({Level(2, 3, {}), Level(5, 4, {})});
    // Object ids out of order: the ones that break the order are left out.
    play.Game().WriteResource("xml/quiltora_levels/205/scene.xml",
                              R"(<scene><object id="0" x="-192" y="-124"/><object id="1" x="-72" y="-124"/>
                                 <object id="7" x="48" y="-124"/><object id="2" x="168" y="-124"/>
                                 <object id="-1" x="0" y="0"/></scene>)");
    CSceneQuiltoraGame* scene = play.Scene();
    const std::string printed = qortest::Printed(
        [&]
        {
            for (int n : {0, -1, 6, 1000})
            {
                // The event carries the address of the number, not its value, so n has to stay
                // alive through the dispatch and the step after it.
                scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&n)), nullptr);
                play.Game().Step();
            }
            scene->DispatchEvent(QOR::Event("load_level", 0), nullptr);
            play.Game().Step();
        });
    for (const char* line : {"Level 0 is outside the levels 1..5", "Level -1 is outside the levels 1..5",
                             "Level 6 is outside the levels 1..5", "Level 1000 is outside the levels 1..5",
                             "load_level came without a level number"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    EXPECT_TRUE(scene->GetPatches().empty());
    EXPECT_EQ(play.Game().Find("StartLevelWindow"), nullptr);

    const std::string loaded = qortest::Printed([&] { play.Load(5); });
    // Ids 0 and 1 are accepted, 7 is refused because 2 is due, 2 is then accepted, and -1 is
    // refused because 3 is due. Three patches remain, so the total is 3 and not the listed 4.
    EXPECT_NE(loaded.find("Object id 7 of level 5 is not the next id 2"), std::string::npos);
    EXPECT_NE(loaded.find("Object id -1 of level 5 is not the next id 3"), std::string::npos);
    ASSERT_EQ(scene->GetPatches().size(), 3u);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(play.Patch(id)->GetPatchId(), id);
    EXPECT_EQ(play.Panel()->GetTotal(), 3);
}
} // namespace
