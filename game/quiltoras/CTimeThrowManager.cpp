/*
 * Reads the settings of the mode and keeps the state of a run. Construction loads the settings and
 * the skipped levels, then starts a run through BuildLevelPool, which fills the pool and draws the
 * first level. After that AdvanceToNextLevel carries the clock on and draws from the same pool.
 * The trophy check compares the player's last score and the level counter with the trophies not
 * yet taken.
 */
#include "quiltoras/CTimeThrowManager.h"

#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace quiltoras
{
namespace
{
int Int(const std::string& key)
{
    int value = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(value, key);
    return value;
}

float Float(const std::string& key)
{
    float value = 0.0f;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetFloat(value, key);
    return value;
}

// The library's random shuffle over rand().
void Shuffle(std::vector<int>& v)
{
    // Each element swaps with one at an index from 0 to i, itself included, so it may stay in
    // place. Lists of fewer than two elements are left as they are.
    for (std::size_t i = 1; i < v.size(); ++i)
        std::swap(v[i], v[std::size_t(std::rand()) % (i + 1)]);
}
} // namespace

CTimeThrowManager::CTimeThrowManager()
    : m_SkipCount(Int("time_throw_skip_levels_count")), m_MinLevel(Int("time_throw_min_level")),
      m_MaxLevel(Int("time_throw_max_level")), m_MinPatches(Int("time_throw_min_patches")),
      m_AddPatches(Int("time_throw_add_patches_for_level")),
      m_StartScore(Int("time_throw_start_score_for_patch")),
      m_ScoreIncrease(Int("time_throw_score_multiplier_increse")),
      m_StartTime(Float("time_throw_start_time")), m_SecondPerPatch(Float("time_throw_add_second_for_patch")),
      m_MultiplierWaiting(Float("time_throw_multiplier_waiting")),
      m_MaxMultiplier(Int("time_throw_max_multiplier"))
{
    // The keys count from 0: a count of 2 reads time_throw_skip_level_0 and
    // time_throw_skip_level_1. This must precede BuildLevelPool, which leaves these levels out.
    for (int i = 0; i < m_SkipCount; ++i)
        m_SkippedLevels.push_back(Int("time_throw_skip_level_" + std::to_string(i)));
    BuildLevelPool();
}

CTimeThrowManager::~CTimeThrowManager() = default;

void CTimeThrowManager::FillPool()
{
    m_Pool.clear();
    // Both bounds are included: 3 to 6 with level 5 skipped gives 3, 4 and 6 before the shuffle. A
    // minimum above the maximum gives an empty pool.
    for (int level = m_PoolMin; level <= m_PoolMax; ++level)
        if (std::find(m_SkippedLevels.begin(), m_SkippedLevels.end(), level) == m_SkippedLevels.end())
            m_Pool.push_back(level);
    if (m_Pool.empty())
        QOR::LogInfo("Time throw levels vector is empty !");
    else
        Shuffle(m_Pool);
}

void CTimeThrowManager::BuildLevelPool()
{
    m_PoolMin = m_MinLevel;
    m_PoolMax = m_MaxLevel;
    m_PatchesPerLevel = m_MinPatches;
    m_LevelTime = m_StartTime;
    m_LevelCounter = 1;
    m_LevelScore = m_AllScore = 0;
    m_RunTime = 0.0f;
    m_Multiplier = m_MultiplierFloor = 1;
    m_CurrentLevel = 0;
    FillPool();
    NextThrowLevel();
}

void CTimeThrowManager::NextThrowLevel()
{
    if (m_Pool.empty())
    {
        // A long run outlasts its pool: draw the levels again rather than
        // read past the end.
        FillPool();
        // The back is drawn next, so the level just played is moved to the front. Levels in the
        // pool are distinct, so the new back differs from it; a pool of one level has to repeat.
        if (m_Pool.size() > 1 && m_Pool.back() == m_CurrentLevel)
            std::swap(m_Pool.front(), m_Pool.back());
    }
    if (m_Pool.empty())
        m_CurrentLevel = m_PoolMin;
    else
    {
        m_CurrentLevel = m_Pool.back();
        m_Pool.pop_back();
    }
    QOR::LogInfo("current throw level %i", m_CurrentLevel);
    QOR::LogInfo("current throw size %i", int(m_Pool.size()));
}

int CTimeThrowManager::GetAllScore()
{
    QOR::LogInfo("GetAllScore");
    return m_AllScore;
}

void CTimeThrowManager::AdvanceToNextLevel(float timeLeft)
{
    ++m_LevelCounter;
    // The bonus must be taken before m_PatchesPerLevel grows, as it counts the finished level's
    // patches. With 20 seconds left, 10 patches and 1.5 seconds each, the next level gets 35
    // seconds; adding 2 patches first would give 38.
    m_LevelTime = timeLeft + GetTimeBonus();
    m_PatchesPerLevel += m_AddPatches;
    m_LevelScore = 0;
    NextThrowLevel();
}

void CTimeThrowManager::CheckTimeThrowTrophyGive()
{
    if (CQuiltorasPlayer* player = GetCurrentPlayer())
        CheckTimeThrowTrophyGive(*player);
}

void CTimeThrowManager::CheckTimeThrowTrophyGive(CQuiltorasPlayer& player)
{
    QOR::LogInfo("Start CheckTimeThrowTrophyGive");
    for (int i = 0; i < int(player.m_Trophies.size()); ++i)
    {
        const CTrophy& trophy = *player.m_Trophies[std::size_t(i)];
        if (trophy.m_Taken)
            continue;
        // Reaching the value exactly is enough. The score comes from the player, not from
        // m_AllScore, so m_LastScore must be up to date before this call.
        if ((trophy.m_Type == TROPHY_TIME_THROW_LEVEL_SCORE && player.m_LastScore >= trophy.m_Value) ||
            (trophy.m_Type == TROPHY_TIME_THROW_LEVEL_COMPLETE && m_LevelCounter >= trophy.m_Value))
            player.QueueTrophy(i);
    }
    QOR::LogInfo("End CheckTimeThrowTrophyGive, trophy in turn : %i", int(player.m_TrophyQueue.size()));
}
} // namespace quiltoras
