// The time throw's run state: the pool with its skipped levels, the clock and
// patches carried from level to level, the patch score, a pool drawn empty,
// and the time-throw trophies.
#include "ProfileFixture.h"
#include "quiltoras/CTimeThrowManager.h"
#include "support/Printed.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace
{
using quiltoras::CTimeThrowManager;

// Gives each test a run over levels 1 to 5 without 3, which makes four levels to draw. The
// settings must be in place before a CTimeThrowManager is built, because its constructor reads
// them and draws the first level.
class TimeThrowManagerTest : public qortest::ProfileFixture
{
protected:
    void SetUp() override
    {
        Prepare({{"time_throw_level_complete", 2}, {"time_throw_level_score", 500}, {"level_complete", 0}});
        // The run's settings on top of the profile's.
        std::string config = "<config><element id=\"levels_count\" type=\"int\" value=\"4\"/>"
                             "<element id=\"trophy_count\" type=\"int\" value=\"3\"/>";
        // One level, 3, is on the skip list. The run has its own range: levels_count is 4, yet
        // level 5 is expected in the pool because time_throw_max_level is 5.
        const char* ints[][2] = {{"time_throw_skip_levels_count", "1"},
                                 {"time_throw_skip_level_0", "3"},
                                 {"time_throw_min_level", "1"},
                                 {"time_throw_max_level", "5"},
                                 {"time_throw_min_patches", "6"},
                                 {"time_throw_add_patches_for_level", "2"},
                                 {"time_throw_start_score_for_patch", "50"},
                                 {"time_throw_score_multiplier_increse", "10"},
                                 {"time_throw_max_multiplier", "5"}};
        for (auto& kv : ints)
            config += std::string("<element id=\"") + kv[0] + "\" type=\"int\" value=\"" + kv[1] + "\"/>";
        config += "<element id=\"time_throw_start_time\" type=\"float\" value=\"60\"/>"
                  "<element id=\"time_throw_add_second_for_patch\" type=\"float\" value=\"3\"/>"
                  "<element id=\"time_throw_multiplier_waiting\" type=\"float\" value=\"4\"/></config>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(config.c_str()));
        harness.Engine().m_Config.Parse(doc.first_child());
    }
};

TEST_F(TimeThrowManagerTest, PoolSkipsLevelsAndARunNeverRepeatsOne)
{
    // Several seeds give different draws, so the checks have to hold for the rule and not just for
    // one order.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        std::srand(seed);
        CTimeThrowManager m;
        // The constructor has already drawn a level, so three advances use up the pool of four.
        std::vector<int> drawn{m.m_CurrentLevel};
        for (int i = 0; i < 3; ++i)
        {
            m.AdvanceToNextLevel(10.0f);
            drawn.push_back(m.m_CurrentLevel);
        }
        std::vector<int> sorted = drawn;
        // The order is random; sorted, the draws must be exactly the allowed levels, and a repeat
        // would show as one of them missing.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 4, 5})) << "seed " << seed;
        // Drawn empty: refilled, and the level just played does not come straight back.
        std::string printed = qortest::Printed([&] { m.AdvanceToNextLevel(10.0f); });
        EXPECT_NE(m.m_CurrentLevel, drawn.back());
        // The skip list has to hold for the refilled pool as well.
        EXPECT_NE(m.m_CurrentLevel, 3);
        EXPECT_NE(printed.find("current throw size 3"), std::string::npos) << printed;
    }
}

TEST_F(TimeThrowManagerTest, TimeAndPatchesCarryOverAndTheRunRestarts)
{
    CTimeThrowManager m;
    EXPECT_EQ(m.m_PatchesPerLevel, 6);
    EXPECT_FLOAT_EQ(m.m_LevelTime, 60.0f);
    // Values that a fresh run does not have, to tell what an advance keeps from what it clears.
    m.m_Multiplier = 3;
    m.m_LevelScore = 400;
    m.m_AllScore = 900;
    // 10 s left and 6 patches at 3 s a patch, 2 more patches a level.
    m.AdvanceToNextLevel(10.0f);
    // 10 + 6 x 3 = 28. The time is worked out from the old count of 6 patches before it rises to
    // 8; with 8 it would be 34.
    EXPECT_FLOAT_EQ(m.m_LevelTime, 28.0f);
    EXPECT_EQ(m.m_PatchesPerLevel, 8);
    EXPECT_EQ(m.m_LevelCounter, 2);
    EXPECT_EQ(m.m_LevelScore, 0);
    EXPECT_EQ(m.m_Multiplier, 3) << "the multiplier carries over";
    EXPECT_EQ(m.m_AllScore, 900);
    // 3 x 10 + 50 a patch at multiplier 3.
    EXPECT_EQ(m.GetPatchScore(), 80);

    // A non-zero run time makes the 0 expected below prove that BuildLevelPool clears it, as it
    // clears the multiplier and score carried so far.
    m.m_RunTime = 77.0f;
    m.BuildLevelPool();
    EXPECT_EQ(m.m_LevelCounter, 1);
    EXPECT_EQ(m.m_Multiplier, 1);
    EXPECT_EQ(m.m_AllScore, 0);
    EXPECT_EQ(m.m_PatchesPerLevel, 6);
    EXPECT_FLOAT_EQ(m.m_LevelTime, 60.0f);
    EXPECT_FLOAT_EQ(m.m_RunTime, 0.0f);
    // Four levels fit the settings and one has been drawn as the current level, which leaves
    // three.
    EXPECT_EQ(m.m_Pool.size(), 3u);
}

TEST_F(TimeThrowManagerTest, APoolWithNoLevelSaysSoAndStillGivesALevel)
{
    pugi::xml_document doc;
    doc.load_string("<c><element id=\"time_throw_min_level\" type=\"int\" value=\"7\"/>"
                    "<element id=\"time_throw_max_level\" type=\"int\" value=\"6\"/></c>");
    // A minimum of 7 above a maximum of 6 leaves no level to put in the pool; the other settings
    // stay as SetUp made them.
    harness.Engine().m_Config.Parse(doc.first_child());
    std::string printed = qortest::Printed(
        [&]
        {
            // Built inside the captured call so that a message printed by the constructor is
            // caught too.
            CTimeThrowManager m;
            m.AdvanceToNextLevel(0.0f);
            // With nothing to draw, the level is the configured minimum.
            EXPECT_EQ(m.m_CurrentLevel, 7);
        });
    EXPECT_NE(printed.find("Time throw levels vector is empty !"), std::string::npos);
}

TEST_F(TimeThrowManagerTest, TimeThrowTrophiesFollowTheRunAndTheLastScore)
{
    quiltoras::CQuiltorasPlayer& p = NewPlayer();
    CTimeThrowManager m;
    // 499 is one short of trophy 1's 500, and the level counter is still 1 against trophy 0's 2.
    // The level_complete trophy has a value of 0, so it would be queued if this check looked at
    // it.
    p.m_LastScore = 499;
    std::string printed = qortest::Printed([&] { m.CheckTimeThrowTrophyGive(); });
    EXPECT_TRUE(p.m_TrophyQueue.empty()) << "first level, one point short; level_complete is not looked at";
    EXPECT_NE(printed.find("Info: Start CheckTimeThrowTrophyGive"), std::string::npos);
    EXPECT_NE(printed.find("Info: End CheckTimeThrowTrophyGive, trophy in turn : 0"), std::string::npos);
    // Both statistics now just equal their values, which is enough, and the trophies are queued in
    // index order.
    m.m_LevelCounter = 2;
    p.m_LastScore = 500;
    m.CheckTimeThrowTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue, (std::vector<int>{0, 1}));
    // Neither trophy has been taken yet, so the second check has to look in the queue as well to
    // avoid a duplicate.
    m.CheckTimeThrowTrophyGive();
    EXPECT_EQ(p.m_TrophyQueue.size(), 2u) << "never queued twice";
}
} // namespace
