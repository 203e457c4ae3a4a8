/*
 * Gives the map its view of the current player's level results and clearing marks. Current casts
 * the player once, and the methods that touch the profile test that pointer first.
 */
#include "map/MapProgress.h"

#include "QOR/engine/CGameEngine.h"
#include "quiltoras/CQuiltorasPlayer.h"

namespace game
{
MapProgress MapProgress::Current(int levelsCount)
{
    MapProgress progress;
    progress.m_LevelsCount = levelsCount;
    progress.m_Player =
        dynamic_cast<quiltoras::CQuiltorasPlayer*>(g_Engine->m_PlayerManager.GetCurrentPlayer());
    return progress;
}

int MapProgress::GetStars(int level) const
{
    // A level past the end of the results reads as one without stars.
    if (!m_Player || level < 0 || std::size_t(level) >= m_Player->m_LevelResults.size())
        return 0;
    return m_Player->m_LevelResults[std::size_t(level)].m_Stars;
}

int MapProgress::GetFirstOpenLevel() const
{
    // Levels count from 1: stars on 1 and 2 but none on 3 give 3.
    for (int level = 1; level <= m_LevelsCount; ++level)
        if (GetStars(level) == 0)
            return level;
    return m_LevelsCount;
}

bool MapProgress::IsAllLevelsComplete() const
{
    for (int level = 1; level <= m_LevelsCount; ++level)
        if (GetStars(level) == 0)
            return false;
    return true;
}

std::map<int, bool>* MapProgress::GetDestructions() const
{
    return m_Player ? &m_Player->m_Destructions : nullptr;
}

void MapProgress::Save() const
{
    if (m_Player)
        g_Engine->m_PlayerManager.SaveCurrent();
}
} // namespace game
