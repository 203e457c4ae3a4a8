// Trophy descriptions and the normal-mode checks: each type at its threshold
// and not before, all_trophy last, never twice, unknown types never.
#include "ProfileFixture.h"

#include <algorithm>
#include <functional>

namespace
{
using quiltoras::CQuiltorasPlayer;

// In these tests a trophy counts as earned once its index is in the queue; m_Taken is not looked
// at.
bool Queued(const CQuiltorasPlayer& p, int index)
{
    return std::find(p.m_TrophyQueue.begin(), p.m_TrophyQueue.end(), index) != p.m_TrophyQueue.end();
}

// Completes the levels given with the stars, mistakes and left-hand mark given.
void Complete(CQuiltorasPlayer& p, std::initializer_list<int> levels, int stars = 1, int mistakes = 1,
              bool leftHand = false)
{
    for (int level : levels)
    {
        // Overwrites only these three fields in the levels named, so several calls can build up a
        // profile level by level.
        auto& r = p.m_LevelResults[std::size_t(level)];
        r.m_Stars = stars;
        r.m_Mistakes = mistakes;
        r.m_LeftHand = leftHand;
    }
}

// Has no SetUp of its own, because each test needs different trophies and describes them itself.
class TrophyTest : public qortest::ProfileFixture
{
};

TEST_F(TrophyTest, EachTypeIsEarnedAtItsThresholdAndNotBefore)
{
    // Every value is 2, so a statistic of 1 is one short and 2 is just enough. The position in
    // this list is the index that the cases use.
    Prepare({{"level_complete", 2},
             {"all_star", 2},
             {"hint_use", 2},
             {"without_mistakes", 2},
             {"put_patches", 2},
             {"patches_in_a_row", 2},
             {"left_hand", 2}});
    struct Case
    {
        int trophy;
        // Brings the trophy's statistic to n.
        std::function<void(CQuiltorasPlayer&, int)> reach;
    };
    const Case cases[] = {
        {0,
         [](CQuiltorasPlayer& p, int n) {
             // Level 3 alone is one completed level, so a check that went by the highest level
             // number would fire too early.
             Complete(p, n == 1 ? std::initializer_list<int>{3} : std::initializer_list<int>{1, 3});
         }},
        {1,
         [](CQuiltorasPlayer& p, int n) {
             Complete(p, n == 1 ? std::initializer_list<int>{4} : std::initializer_list<int>{2, 4}, 3);
         }},
        {2, [](CQuiltorasPlayer& p, int n) { p.m_HintUseCount = n; }},
        // Clean series in level order: 1 clean, 2 with mistakes, 3 and 4 clean.
        {3,
         [](CQuiltorasPlayer& p, int n)
         {
             // With n at 1 the clean levels are 1 and 3, two in all, but the mistakes in level 2
             // part them and the longest series is 1. Making level 4 clean joins it to 3 for a
             // series of 2.
             Complete(p, {1, 3}, 1, 0);
             Complete(p, {2}, 1, 2);
             if (n == 2)
                 Complete(p, {4}, 1, 0);
         }},
        {4, [](CQuiltorasPlayer& p, int n) { p.m_PutPatchesCount = n; }},
        {5,
         [](CQuiltorasPlayer& p, int n)
         {
             Complete(p, {2});
             p.m_LevelResults[2].m_LongestRun = n;
         }},
        {6,
         [](CQuiltorasPlayer& p, int n) {
             Complete(p, n == 1 ? std::initializer_list<int>{1} : std::initializer_list<int>{1, 2}, 1, 1,
                      true);
         }},
    };
    for (const Case& c : cases)
    {
        // All cases share the default profile, so the reset must clear the records, totals and
        // queue left by the case before.
        CQuiltorasPlayer& p = Game(Players().GetDefaultPlayer());
        p.Reset();
        c.reach(p, 1);
        p.CheckTrophyGive();
        EXPECT_FALSE(Queued(p, c.trophy)) << "trophy " << c.trophy << " one short";
        c.reach(p, 2);
        p.CheckTrophyGive();
        // Only the case's own trophy is asked about, as others may be reached on the way:
        // completing levels 1 and 2 with the left hand also meets level_complete.
        EXPECT_TRUE(Queued(p, c.trophy)) << "trophy " << c.trophy << " at its threshold";
    }
}

TEST_F(TrophyTest, AllTrophyComesLastOnceEveryOtherIsTakenOrQueued)
{
    // all_trophy stands first here, so coming last in the queue cannot be due to index order. The
    // time throw trophy has a value of 0 and would be queued if the normal check looked at it.
    Prepare({{"all_trophy", 0}, {"level_complete", 1}, {"hint_use", 1}, {"time_throw_level_score", 0}});
    CQuiltorasPlayer& p = NewPlayer();
    Complete(p, {1});
    p.CheckTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue, std::vector<int>{1}) << "the time throw's trophy is not looked at here";
    p.m_Trophies[3]->m_Taken = true; // earned in a time throw meanwhile
    // Trophy 3 is taken, 1 is queued and this earns 2, so every trophy but 0 is accounted for and
    // the same check can add 0 after 2.
    p.m_HintUseCount = 1;
    p.CheckTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue, (std::vector<int>{1, 2, 0})) << "queued once each, all_trophy last";
    p.CheckTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue.size(), 3u);
}

TEST_F(TrophyTest, TakenTrophiesAndUnknownTypesAreNeverQueued)
{
    // With a value of 0 a known type is earned at once, so an empty queue must come from the taken
    // mark or from the type not being recognised.
    Prepare({{"level_complete", 0}, {"bogus", 0}, {"", 0}, {"Level_Complete", 0}});
    CQuiltorasPlayer& p = NewPlayer();
    p.m_Trophies[0]->m_Taken = true;
    p.CheckTrophyGive();
    EXPECT_TRUE(p.m_TrophyQueue.empty());
    EXPECT_EQ(p.m_Trophies[1]->m_Type, quiltoras::TROPHY_NEVER);
    EXPECT_EQ(p.m_Trophies[3]->m_Type, quiltoras::TROPHY_NEVER) << "names are compared exactly";
}

TEST_F(TrophyTest, DescriptionsFillTheTrophiesAndIgnoreObjectsPastTheCount)
{
    // The count of 2 leaves the third object without a trophy to describe.
    Prepare({{"left_hand", 4}, {"hint_use", 9}, {"put_patches", 5}}, 2);
    CQuiltorasPlayer& p = Game(Players().GetDefaultPlayer());
    ASSERT_EQ(p.m_Trophies.size(), 2u);
    const quiltoras::CTrophy& t = *p.m_Trophies[1];
    EXPECT_EQ(t.m_Index, 1);
    EXPECT_EQ(t.m_Type, quiltoras::TROPHY_HINT_USE);
    EXPECT_EQ(t.m_Value, 9);
    EXPECT_EQ(t.GetImage(), "images/trophy/1.png");
    EXPECT_EQ(t.GetCloseImage(), "images/trophy/closed.png");
    EXPECT_EQ(t.m_NameKey, "trophy_name_1");
    // No text exists for trophy_name_1, so the name is compared with what the table gives for
    // another unknown key.
    EXPECT_EQ(t.GetName(), harness.Engine().m_StringTable.GetString("no_such_key"))
        << "the table's default text";
    EXPECT_EQ(t.GetId(), "Trophy");
}

TEST_F(TrophyTest, AnObjectWithoutValueIsEarnedAtTheFirstCheck)
{
    // Written directly instead of through Prepare, as the object must have no value at all and be
    // the only one for three trophies.
    harness.WriteResource("xml/screens/quiltora/trophy.xml", "<t><object type=\"put_patches\"/></t>");
    harness.WriteResource("xml/config.xml", "<c><element id=\"levels_count\" type=\"int\" value=\"2\"/>"
                                            "<element id=\"trophy_count\" type=\"int\" value=\"3\"/></c>");
    // Set before Init so that the configuration just written is the one used.
    harness.Engine().m_ConfigPath = "xml/config.xml";
    ASSERT_TRUE(harness.Init());
    CQuiltorasPlayer p;
    p.LoadDescriptions();
    EXPECT_EQ(p.m_Trophies[0]->m_Value, 0);
    EXPECT_EQ(p.m_Trophies[0]->GetCloseImage(), "");
    // The value is 0, and a profile that has placed no patches already reaches it.
    p.CheckTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue, std::vector<int>{0})
        << "fewer objects than trophies: the rest stay undescribed";
}
} // namespace
