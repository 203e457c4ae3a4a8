#pragma once
#include "QOR/player/CBasePlayer.h"
#include "quiltoras/CLevelResult.h"
#include "quiltoras/CTrophy.h"

#include <map>
#include <memory>
#include <vector>

namespace quiltoras
{
// The game's player profile: the engine's "system" settings plus the "game"
// element (option and one-time flags, the best result of every level, running
// totals, trophy marks, the map's clearings).
//
// Sizes are fixed at construction from the settings "levels_count" and
// "trophy_count": m_LevelResults holds levels_count + 1 records (index = level
// number, record 0 unused) and m_Trophies trophy_count trophies, for the
// profile's whole life. The profile owns its trophies. Main thread only.
class CQuiltorasPlayer : public QOR::CBasePlayer
{
public:
    CQuiltorasPlayer();
    ~CQuiltorasPlayer() override;

    // A fresh profile; the name and the version are kept.
    void Reset() override;
    // "system", then "game" beside it.
    void Save(pugi::xml_node document) override;
    // Whatever "game" lacks reads as 0 or false; entries naming a level or a
    // trophy outside the tables are ignored.
    void Load(pugi::xml_node document) override;
    // The trophies' types, thresholds, texts and pictures from the trophy
    // file; objects past trophy_count are ignored.
    void LoadDescriptions() override;
    int GetVersion() const override { return 51; }

    // Merges a finished normal play into the level's bests, saves the current
    // profile, then queues the trophies now earned. A result for a level
    // outside the table is ignored.
    void SetLevelResult(const CLevelResult& result);
    // Queues the normal-mode trophies the stored results earn; all_trophy last.
    void CheckTrophyGive();
    // Appends an untaken trophy to the queue unless it is queued already;
    // false when nothing was appended.
    bool QueueTrophy(int index);

    // The first level without stars; levels_count when all have them.
    int GetFirstOpenLevel() const;
    bool IsAllLevelsComplete() const;
    void SetWithoutTime(bool withoutTime);
    // Every level of the map's clearing list becomes pending again; other
    // entries stay.
    void ResetDestructions();
    bool IsDestructionPending(int level) const;

    int m_Version = 1;
    int m_LevelsCount = 0;
    int m_TrophyCount = 0;
    bool m_LeftHand = false;
    bool m_WithoutTime = false;
    bool m_ShowTutorial = false;
    bool m_ShowTimeThrowTutorial = false;
    bool m_ShowStartCinematic = false;
    bool m_IsChooseGameMode = false;
    std::vector<CLevelResult> m_LevelResults;
    std::vector<std::unique_ptr<CTrophy>> m_Trophies;
    // Trophies earned and not yet announced, oldest first.
    std::vector<int> m_TrophyQueue;
    // Level -> its scenery clearing was played.
    std::map<int, bool> m_Destructions;
    int m_HintUseCount = 0;
    int m_PutPatchesCount = 0;
    bool m_NewRecord = false;
    int m_TimeThrowRecord = 0;
    int m_LastScore = 0;

private:
    void ResetLevelResults();
};

// The current profile (the default one while no player is chosen), or null
// when the engine's profiles are not the game's.
CQuiltorasPlayer* GetCurrentPlayer();
} // namespace quiltoras
