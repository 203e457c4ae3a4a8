// The game's profile: its "game" element on disk, the merge of a finished
// play into the stored bests, and the reset of a fresh profile.
#include "ProfileFixture.h"
#include "support/Printed.h"

#include <pugixml.hpp>

namespace
{
using quiltoras::CLevelResult;
using quiltoras::CQuiltorasPlayer;

// The tests drive a profile through saving, loading, merging and resetting, mostly by setting its
// fields directly and then reading back memory or the save file. The prepared profile has level
// records 0 to 4: 1 to 4 are real levels and record 0 holds none.
class PlayerTest : public qortest::ProfileFixture
{
protected:
    // The position in this list is the trophy's index, so 1 is hint_use with a value of 3, and
    // index 3 is the first one past the end.
    void SetUp() override { Prepare({{"level_complete", 1}, {"hint_use", 3}, {"left_hand", 1}}); }

    static CLevelResult Play(int level, int stars, int time, int hints, int mistakes, int longest = 0,
                             bool leftHand = false, int placed = 0)
    {
        CLevelResult r;
        r.m_Level = level;
        r.m_Stars = stars;
        r.m_Time = time;
        r.m_Hints = hints;
        r.m_Mistakes = mistakes;
        r.m_LongestRun = longest;
        // Both run lengths get the same non-zero value, so a reload that gives 0 for each proves
        // that neither was written.
        r.m_CurrentRun = longest;
        r.m_LeftHand = leftHand;
        r.m_Placed = placed;
        return r;
    }
};

TEST_F(PlayerTest, GameElementRoundTripsByteExact)
{
    // A Cyrillic name makes the round trip cover text outside ASCII too.
    CQuiltorasPlayer& p = NewPlayer(L"Ирина");
    p.m_Version = 7; // any version is kept as read
    p.m_ShowTutorial = true;
    p.m_ShowStartCinematic = true;
    p.m_TimeThrowRecord = 12345;
    p.m_LeftHand = true;
    p.m_PutPatchesCount = 99;
    p.m_HintUseCount = 4;
    p.m_IsChooseGameMode = true;
    p.m_LevelResults[2] = Play(2, 3, 61, 1, 2, 9, true);
    p.m_LevelResults[4] = Play(4, 1, 300, 0, 7);
    p.m_Trophies[1]->m_Taken = true;
    p.m_Destructions[2] = true;
    p.m_Destructions[17] = false; // no longer in the clearing list: kept and written back
    // These last three values differ from their defaults on purpose: finding the defaults after
    // the reload shows that they are not part of the file.
    p.m_LastScore = 500;
    p.m_NewRecord = true;
    p.m_TrophyQueue = {0};
    ASSERT_TRUE(Players().SaveCurrent());
    // Kept for comparison with a second save made from the reloaded profile; equal bytes mean that
    // loading loses nothing that saving writes.
    const std::string first = ReadSave(0);

    auto reloaded = Reload();
    CQuiltorasPlayer& q = Game(reloaded->GetSlot(0));
    EXPECT_EQ(q.GetName(), L"Ирина");
    EXPECT_EQ(q.m_Version, 7);
    EXPECT_EQ(q.m_LevelResults[2].m_Time, 61);
    EXPECT_TRUE(q.m_LevelResults[2].m_LeftHand);
    EXPECT_TRUE(q.m_Trophies[1]->m_Taken);
    // 4 was never set above: it comes from the clearing list, whose entries start as false. 17
    // survives although the list does not have it.
    EXPECT_EQ(q.m_Destructions, (std::map<int, bool>{{2, true}, {4, false}, {17, false}}));
    // Kept for the running program only.
    EXPECT_EQ(q.m_LevelResults[2].m_LongestRun, 0);
    EXPECT_EQ(q.m_LevelResults[2].m_CurrentRun, 0);
    EXPECT_TRUE(q.m_TrophyQueue.empty());
    EXPECT_EQ(q.m_LastScore, 0);
    EXPECT_FALSE(q.m_NewRecord);

    ASSERT_TRUE(reloaded->SaveCurrent());
    EXPECT_EQ(ReadSave(0), first);

    // The element's children in their order, as the file shows them.
    pugi::xml_document doc;
    // Saving into an empty document lets the order be read from the element itself, so a child
    // that is added, dropped or moved changes the string below.
    q.Save(doc);
    std::string names;
    for (pugi::xml_node child : doc.child("game").children())
        names += std::string(child.name()) + " ";
    EXPECT_EQ(names, "version show_tutorial show_time_throw_tutorial show_start_cinematic time_throw_record "
                     "left_hand without_time put_patches_count hint_use_count is_choose_game_mode "
                     "level_results trophy_taken destructions ");
    // The record is looked up by its id, not its position. The run lengths and m_Placed have no
    // attribute.
    pugi::xml_node level = doc.child("game").child("level_results").find_child_by_attribute("id", "2");
    std::string attributes;
    for (pugi::xml_attribute a : level.attributes())
        attributes += std::string(a.name()) + "=" + a.value() + " ";
    EXPECT_EQ(attributes, "id=2 stars=3 time=61 mistakes=2 hint=1 complete_with_left_hand=true ");
}

TEST_F(PlayerTest, DamagedGameElementLoadsWhatItCanAndNothingOutOfRange)
{
    // The field game is the XML put after a valid system element; the others are what loading it
    // should give: the version, the stars of level 2 and whether trophy 0 is taken.
    struct Case
    {
        const char* game;
        int version;
        int stars2;
        bool taken0;
    };
    // In the second case the level ids 0, 5, -1 and 99999999999 lie outside 1 to 4, so only level
    // 2 gets stars; trophy ids 3 and -1 match none of the three trophies, while "yes" reads as
    // true. A version of "0x10" gives 0, not 16. In the last case an empty destr element does not
    // keep the version after it from being read.
    const Case cases[] = {
        {"", 0, 0, false}, // no "game" at all: zeros and falses
        {"<game><version value=\"x\"/><level_results><level id=\"0\" stars=\"3\"/><level id=\"5\" "
         "stars=\"3\"/>"
         "<level id=\"-1\" stars=\"3\"/><level id=\"99999999999\" stars=\"3\"/><level id=\"2\" stars=\"2\"/>"
         "</level_results><trophy_taken><trophy id=\"3\" taken=\"true\"/><trophy id=\"-1\" taken=\"true\"/>"
         "<trophy id=\"0\" taken=\"yes\"/></trophy_taken></game>",
         0, 2, true},
        {"<game><version value=\"0x10\"/><level_results><level id=\"2\"/></level_results></game>", 0, 0,
         false},
        {"<game><destructions><destr/></destructions><version value=\"3\"/></game>", 3, 0, false},
    };
    for (const Case& c : cases)
    {
        CQuiltorasPlayer p;
        pugi::xml_document doc;
        // pugixml accepts several top-level elements, so system and game stand side by side, and
        // damage in the second must not cost the profile its name.
        ASSERT_TRUE(doc.load_string((std::string("<system><name value=\"N\"/></system>") + c.game).c_str()));
        p.Load(doc);
        EXPECT_EQ(p.GetName(), L"N");
        EXPECT_EQ(p.m_Version, c.version) << c.game;
        // The table keeps its five records whatever ids the XML names.
        EXPECT_EQ(p.m_LevelResults.size(), 5u);
        EXPECT_EQ(p.m_LevelResults[2].m_Stars, c.stars2) << c.game;
        EXPECT_EQ(p.m_LevelResults[0].m_Stars, 0) << "record 0 holds no level";
        EXPECT_EQ(p.m_Trophies[0]->m_Taken, c.taken0) << c.game;
        EXPECT_FALSE(p.m_ShowTutorial);
    }
}

TEST_F(PlayerTest, MergeKeepsTheBestOfEveryPlay)
{
    CQuiltorasPlayer& p = NewPlayer();
    // Holds one play of level 3 with the stored record and the two profile totals expected after
    // it. The steps build on one another, so their order matters.
    struct Step
    {
        CLevelResult play;
        // The stored record afterwards.
        int stars, time, hints, mistakes, longest;
        bool leftHand;
        int putPatches, hintUse;
    };
    // Hints show the difference between a best and a total: the stored minimum goes 9, 2, 2, 0,
    // while m_HintUseCount adds up 9, 9 + 2 = 11, 11 + 5 = 16 and 16 + 0 = 16. Each play places 10
    // patches, so that total ends at 40.
    const Step steps[] = {
        // A first completion is copied, however poor.
        {Play(3, 1, 200, 9, 8, 4, false, 10), 1, 200, 9, 8, 4, false, 10, 9},
        // Fewer hints, more mistakes, slower: the minima are taken one by one.
        {Play(3, 1, 250, 2, 12, 2, true, 10), 1, 200, 2, 8, 4, true, 20, 11},
        // More stars, faster, a longer run; left hand stays marked.
        {Play(3, 3, 90, 5, 1, 11, false, 10), 3, 90, 2, 1, 11, true, 30, 16},
        // Fewer stars never lowers them.
        {Play(3, 2, 95, 0, 0, 3, false, 10), 3, 90, 0, 0, 11, true, 40, 16},
    };
    for (const Step& s : steps)
    {
        p.SetLevelResult(s.play);
        const CLevelResult& r = p.m_LevelResults[3];
        EXPECT_EQ(r.m_Stars, s.stars);
        EXPECT_EQ(r.m_Time, s.time);
        EXPECT_EQ(r.m_Hints, s.hints);
        EXPECT_EQ(r.m_Mistakes, s.mistakes);
        EXPECT_EQ(r.m_LongestRun, s.longest);
        EXPECT_EQ(r.m_LeftHand, s.leftHand);
        EXPECT_EQ(p.m_PutPatchesCount, s.putPatches);
        EXPECT_EQ(p.m_HintUseCount, s.hintUse);
    }
    // A stored time of 0 is "none yet" and always replaced.
    p.m_LevelResults[1].m_Stars = 2;
    // Stars are already stored but the time is still 0; a plain minimum of 0 and 400 would keep 0
    // for good.
    p.SetLevelResult(Play(1, 2, 400, 0, 0));
    EXPECT_EQ(p.m_LevelResults[1].m_Time, 400);
    // Each merge is saved at once.
    EXPECT_EQ(Game(Reload()->GetSlot(0)).m_LevelResults[3].m_Time, 90);
    // Levels outside the table change nothing.
    p.SetLevelResult(Play(0, 3, 1, 0, 0, 0, false, 5));
    // 0 and 5 lie just outside on either side. Each of the two plays carries 5 patches, so
    // counting either would move the total off 40.
    p.SetLevelResult(Play(5, 3, 1, 0, 0, 0, false, 5));
    EXPECT_EQ(p.m_PutPatchesCount, 40);
}

TEST_F(PlayerTest, CountsReadAtTheirLimitStayThereWhenALevelAddsToThem)
{
    CQuiltorasPlayer p;
    pugi::xml_document doc;
    // The first value does not fit an int and is read as 2147483647, where adding 6 must leave it.
    // The second fits, but 2147483646 + 3 would pass the limit, and signed overflow is undefined
    // in C++, so the sum has to be capped.
    ASSERT_TRUE(doc.load_string("<game><put_patches_count value=\"99999999999\"/>"
                                "<hint_use_count value=\"2147483646\"/></game>"));
    p.Load(doc);
    p.SetLevelResult(Play(2, 1, 50, 3, 0, 0, false, 6));
    EXPECT_EQ(p.m_PutPatchesCount, 2147483647);
    EXPECT_EQ(p.m_HintUseCount, 2147483647);
}

TEST_F(PlayerTest, ResetKeepsTheNameAndMakesTheClearingsPending)
{
    CQuiltorasPlayer& p = NewPlayer(L"Kim");
    p.SetLevelResult(Play(1, 3, 10, 0, 0, 0, true, 6));
    p.m_Destructions[2] = true;
    // 9 is not in the clearing list, so the reset leaves it done, while 2 is in the list and goes
    // back to false.
    p.m_Destructions[9] = true;
    p.m_ShowTutorial = p.m_WithoutTime = true;
    p.m_Version = 4;
    p.Reset();
    EXPECT_EQ(p.GetName(), L"Kim");
    EXPECT_EQ(p.m_Version, 4);
    EXPECT_TRUE(p.m_Created);
    EXPECT_FALSE(p.m_ShowTutorial || p.m_WithoutTime);
    EXPECT_EQ(p.m_LevelResults[1].m_Stars, 0);
    // The level number goes back to the record's own index and is not zeroed with the results.
    EXPECT_EQ(p.m_LevelResults[1].m_Level, 1);
    EXPECT_EQ(p.m_PutPatchesCount, 0);
    EXPECT_TRUE(p.m_TrophyQueue.empty());
    for (auto& t : p.m_Trophies)
        EXPECT_FALSE(t->m_Taken);
    EXPECT_EQ(p.m_Destructions, (std::map<int, bool>{{2, false}, {4, false}, {9, true}}));
    // Pending means that an entry exists and is still false: 2 qualifies, 9 is done already, and 3
    // has no entry at all.
    EXPECT_TRUE(p.IsDestructionPending(2));
    EXPECT_FALSE(p.IsDestructionPending(9));
    EXPECT_FALSE(p.IsDestructionPending(3));
    // The default profile has no name.
    EXPECT_EQ(Players().GetDefaultPlayer()->GetName(), L"");
}

TEST_F(PlayerTest, FirstOpenLevelNeverPassesTheLastLevel)
{
    CQuiltorasPlayer& p = NewPlayer();
    EXPECT_EQ(p.GetFirstOpenLevel(), 1);
    EXPECT_FALSE(p.IsAllLevelsComplete());
    // With 1, 2 and 4 done, the gap at 3 is the first open level. Once it is filled none is open,
    // and the answer is the last level, 4, rather than 5.
    for (int level : {1, 2, 4})
        p.m_LevelResults[std::size_t(level)].m_Stars = 1;
    EXPECT_EQ(p.GetFirstOpenLevel(), 3);
    p.m_LevelResults[3].m_Stars = 2;
    EXPECT_EQ(p.GetFirstOpenLevel(), 4);
    EXPECT_TRUE(p.IsAllLevelsComplete());
}

TEST_F(PlayerTest, RelaxedModeIsSavedAtOnce)
{
    // Nothing here calls SaveCurrent, so the value can be in the file only if the setter saved it.
    NewPlayer().SetWithoutTime(true);
    EXPECT_TRUE(Game(Reload()->GetSlot(0)).m_WithoutTime);
}

TEST_F(PlayerTest, GameSlotsAreTheGamesProfilesAndTheDefaultIsDescribed)
{
    ASSERT_NE(quiltoras::GetCurrentPlayer(), nullptr);
    // No profile has been created in this test, so the current one is the default, and its
    // trophies already carry the types given to Prepare.
    EXPECT_EQ(quiltoras::GetCurrentPlayer(), Players().GetDefaultPlayer());
    EXPECT_EQ(quiltoras::GetCurrentPlayer()->m_Trophies[1]->m_Type, quiltoras::TROPHY_HINT_USE);
    EXPECT_EQ(quiltoras::GetCurrentPlayer()->GetVersion(), 51);
}
} // namespace
