#pragma once
#include <vector>

namespace quiltoras
{
class CQuiltorasPlayer;

// The time throw's settings and the state of one run: levels drawn from a
// shuffled pool, one clock carried from level to level, a score that grows
// with a multiplier. The level scene embeds one and runs the mode's flow.
// The settings are read once, at construction; a missing one is 0.
class CTimeThrowManager
{
public:
    CTimeThrowManager();
    virtual ~CTimeThrowManager();

    // Starts a run: the first level's patches and time, counter 1, scores,
    // run time and multiplier reset, a new shuffled pool, the first level drawn.
    void BuildLevelPool();
    // Draws the next level from the back of the pool. A pool drawn empty is
    // refilled and shuffled again (never starting with the level just
    // played, when it holds another); with no level to draw at all the
    // current level becomes the pool's lower bound.
    void NextThrowLevel();
    int GetAllScore();

    // A level finished with timeLeft seconds on its clock and time to spare:
    // the counter moves on, the next level gets the time left plus a bonus
    // for each patch of the finished one and more patches, its score starts
    // at 0, and it is drawn.
    void AdvanceToNextLevel(float timeLeft);
    // Seconds of bonus the current level's patches earn.
    float GetTimeBonus() const { return float(m_PatchesPerLevel) * m_SecondPerPatch; }
    // Points of one placed patch at the current multiplier.
    int GetPatchScore() const { return m_Multiplier * m_ScoreIncrease + m_StartScore; }

    // Queues the time-throw trophies the current profile now earns: the
    // latest score and the number of levels finished in the run.
    void CheckTimeThrowTrophyGive();
    void CheckTimeThrowTrophyGive(CQuiltorasPlayer& player);

    std::vector<int> m_SkippedLevels;
    int m_SkipCount = 0;
    // The last element is drawn next.
    std::vector<int> m_Pool;
    // 1 on the first level of a run; after a level's time runs out, the
    // number of levels finished.
    int m_LevelCounter = 1;
    int m_CurrentLevel = 0;
    int m_MinLevel = 0;
    int m_MaxLevel = 0;
    int m_PoolMin = 0;
    int m_PoolMax = 0;
    int m_MinPatches = 0;
    int m_PatchesPerLevel = 0;
    int m_AddPatches = 0;
    int m_StartScore = 0;
    int m_ScoreIncrease = 0;
    float m_StartTime = 0.0f;
    float m_LevelTime = 0.0f;
    float m_SecondPerPatch = 0.0f;
    float m_MultiplierWaiting = 0.0f;
    int m_Multiplier = 1;
    int m_MultiplierFloor = 1;
    int m_MaxMultiplier = 0;
    int m_LevelScore = 0;
    int m_AllScore = 0;
    float m_RunTime = 0.0f;

private:
    void FillPool();
};
} // namespace quiltoras
