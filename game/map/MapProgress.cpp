#include "map/MapProgress.h"

namespace game
{
MapProgress MapProgress::Current(int levelsCount)
{
    MapProgress progress;
    progress.m_LevelsCount = levelsCount;
    return progress;
}

int MapProgress::GetStars(int level) const
{
    (void)level;
    return 0;
}

int MapProgress::GetFirstOpenLevel() const
{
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
    return nullptr;
}

void MapProgress::Save() const {}
} // namespace game
