#pragma once
#include <map>

namespace quiltoras
{
class CQuiltorasPlayer;
}

namespace game
{
// The current profile as the map reads and changes it: stars per level and
// the clearing marks. A profile that is not the game's own reads as a new
// player with no marks, and saving it does nothing. It observes the profile,
// which the profile manager keeps; use it within one turn.
class MapProgress
{
public:
    // The current profile (the default profile while no player is current).
    static MapProgress Current(int levelsCount);

    int GetStars(int level) const;
    // The first level without stars, or the last level when all have stars.
    int GetFirstOpenLevel() const;
    bool IsAllLevelsComplete() const;
    // Level -> done; null without a game profile.
    std::map<int, bool>* GetDestructions() const;
    void Save() const;

private:
    int m_LevelsCount = 0;
    quiltoras::CQuiltorasPlayer* m_Player = nullptr;
};
} // namespace game
