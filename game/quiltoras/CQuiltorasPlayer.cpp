/*
 * Keeps a player's progress in fixed tables and moves it to and from XML. The constructor sizes
 * the tables from settings, and Reset, Load and Save work within those sizes. A finished level
 * enters through SetLevelResult, which merges it, saves the profile and runs CheckTrophyGive; that
 * derives statistics from the tables and queues the indexes of earned trophies. Throughout, zero
 * stars marks a level as not completed.
 */
#include "quiltoras/CQuiltorasPlayer.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace quiltoras
{
namespace
{
const char* const kTrophyFile = "xml/screens/quiltora/trophy.xml";
const char* const kDestroyConfig = "xml/screens/map/map_destroy_config.xml";

// Text that does not start with a number gives 0, and so does a missing attribute.
int ParseInt(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    // Where long has 64 bits a plain cast could change the value; the clamp turns "3000000000"
    // into 2147483647.
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// A damaged profile may start a count at the limit of int: it stays there.
void AddToCount(int& count, int more)
{
    // The sum is made in long long because int addition could overflow before the clamp:
    // 2147483640 + 10 ends at 2147483647.
    count = int(std::clamp<long long>(static_cast<long long>(count) + more, INT_MIN, INT_MAX));
}

int ReadInt(pugi::xml_node node, const char* name)
{
    return ParseInt(node.attribute(name).value());
}

int ReadValue(pugi::xml_node game, const char* name)
{
    return ReadInt(game.child(name), "value");
}

bool ReadFlag(pugi::xml_node game, const char* name)
{
    return game.child(name).attribute("value").as_bool(false);
}

void AddInt(pugi::xml_node node, const char* name, int value)
{
    node.append_attribute(name).set_value(std::to_string(value).c_str());
}

void AddBool(pugi::xml_node node, const char* name, bool value)
{
    node.append_attribute(name).set_value(value ? "true" : "false");
}

int ReadSetting(const char* key)
{
    int value = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(value, key);
    // The level count becomes a vector size through a cast to size_t, where a negative such as -2
    // would turn into a huge number.
    return std::max(value, 0);
}

// The XML resource at a data path, with one reference the caller gives back;
// null without an engine or a readable file.
QOR::IResource* TakeXml(const char* path, pugi::xml_node& root)
{
    if (!QOR::g_Engine)
        return nullptr;
    std::string real = QOR::g_Engine->m_ResourceMap.GetRealPath(path);
    QOR::IResource* resource = QOR::g_Engine->m_ResourceManager.GetResource(real);
    if (auto* xml = dynamic_cast<QOR::CXMLResource*>(resource))
        root = xml->GetRoot();
    // A resource that is not XML is still returned, with root left as it was passed in, so the
    // caller must release it in that case too.
    return resource;
}
} // namespace

CQuiltorasPlayer::CQuiltorasPlayer()
    : m_LevelsCount(ReadSetting("levels_count")), m_TrophyCount(ReadSetting("trophy_count"))
{
    ResetLevelResults();
    // Trophies are created blank here and told apart by index, not by their shared name;
    // LoadDescriptions fills them in.
    for (int i = 0; i < m_TrophyCount; ++i)
        m_Trophies.push_back(std::make_unique<CTrophy>("Trophy"));
}

CQuiltorasPlayer::~CQuiltorasPlayer() = default;

void CQuiltorasPlayer::ResetLevelResults()
{
    // One extra record lets a level number serve directly as the index: with 20 levels there are
    // 21 records, and level 20 sits at index 20.
    m_LevelResults.assign(std::size_t(m_LevelsCount) + 1, CLevelResult());
    for (int i = 0; i <= m_LevelsCount; ++i)
        m_LevelResults[std::size_t(i)].m_Level = i;
}

void CQuiltorasPlayer::Reset()
{
    // The base keeps the name: a damaged file's name is read back after this.
    CBasePlayer::Reset();
    m_LeftHand = m_WithoutTime = false;
    m_ShowTutorial = m_ShowTimeThrowTutorial = m_ShowStartCinematic = false;
    m_IsChooseGameMode = false;
    m_HintUseCount = m_PutPatchesCount = m_TimeThrowRecord = m_LastScore = 0;
    m_NewRecord = false;
    ResetLevelResults();
    // Only the taken marks are cleared. The trophy objects keep the texts and thresholds from
    // LoadDescriptions, which need not run again after a reset.
    for (auto& trophy : m_Trophies)
        trophy->m_Taken = false;
    m_TrophyQueue.clear();
    ResetDestructions();
}

void CQuiltorasPlayer::Save(pugi::xml_node document)
{
    CBasePlayer::Save(document);
    pugi::xml_node game = document.append_child("game");
    AddInt(game.append_child("version"), "value", m_Version);
    AddBool(game.append_child("show_tutorial"), "value", m_ShowTutorial);
    AddBool(game.append_child("show_time_throw_tutorial"), "value", m_ShowTimeThrowTutorial);
    AddBool(game.append_child("show_start_cinematic"), "value", m_ShowStartCinematic);
    AddInt(game.append_child("time_throw_record"), "value", m_TimeThrowRecord);
    AddBool(game.append_child("left_hand"), "value", m_LeftHand);
    AddBool(game.append_child("without_time"), "value", m_WithoutTime);
    AddInt(game.append_child("put_patches_count"), "value", m_PutPatchesCount);
    AddInt(game.append_child("hint_use_count"), "value", m_HintUseCount);
    AddBool(game.append_child("is_choose_game_mode"), "value", m_IsChooseGameMode);

    pugi::xml_node levels = game.append_child("level_results");
    for (int i = 1; i <= m_LevelsCount; ++i)
    {
        const CLevelResult& result = m_LevelResults[std::size_t(i)];
        pugi::xml_node level = levels.append_child("level");
        AddInt(level, "id", i);
        AddInt(level, "stars", result.m_Stars);
        AddInt(level, "time", result.m_Time);
        AddInt(level, "mistakes", result.m_Mistakes);
        AddInt(level, "hint", result.m_Hints);
        AddBool(level, "complete_with_left_hand", result.m_LeftHand);
    }
    pugi::xml_node trophies = game.append_child("trophy_taken");
    for (int i = 0; i < m_TrophyCount; ++i)
    {
        pugi::xml_node trophy = trophies.append_child("trophy");
        AddInt(trophy, "id", i);
        AddBool(trophy, "taken", m_Trophies[std::size_t(i)]->m_Taken);
    }
    pugi::xml_node destructions = game.append_child("destructions");
    for (const auto& [level, done] : m_Destructions)
    {
        pugi::xml_node destr = destructions.append_child("destr");
        AddInt(destr, "level", level);
        AddBool(destr, "state", done);
    }
}

void CQuiltorasPlayer::Load(pugi::xml_node document)
{
    CBasePlayer::Load(document);
    pugi::xml_node game = document.child("game");
    m_Version = ReadValue(game, "version");
    m_ShowTutorial = ReadFlag(game, "show_tutorial");
    m_ShowTimeThrowTutorial = ReadFlag(game, "show_time_throw_tutorial");
    m_ShowStartCinematic = ReadFlag(game, "show_start_cinematic");
    m_TimeThrowRecord = ReadValue(game, "time_throw_record");
    m_LeftHand = ReadFlag(game, "left_hand");
    m_WithoutTime = ReadFlag(game, "without_time");
    m_PutPatchesCount = ReadValue(game, "put_patches_count");
    m_HintUseCount = ReadValue(game, "hint_use_count");
    m_IsChooseGameMode = ReadFlag(game, "is_choose_game_mode");

    for (pugi::xml_node level : game.child("level_results").children("level"))
    {
        int id = ReadInt(level, "id");
        // The id from the file is used as an index, so it is checked first; a missing or
        // unreadable id reads as 0 and is dropped here as well.
        if (id < 1 || id > m_LevelsCount)
            continue;
        CLevelResult& result = m_LevelResults[std::size_t(id)];
        result.m_Stars = ReadInt(level, "stars");
        result.m_Time = ReadInt(level, "time");
        result.m_Mistakes = ReadInt(level, "mistakes");
        result.m_Hints = ReadInt(level, "hint");
        result.m_LeftHand = level.attribute("complete_with_left_hand").as_bool(false);
    }
    for (pugi::xml_node trophy : game.child("trophy_taken").children("trophy"))
    {
        int id = ReadInt(trophy, "id");
        if (id < 0 || id >= m_TrophyCount)
            continue;
        m_Trophies[std::size_t(id)]->m_Taken = trophy.attribute("taken").as_bool(false);
    }
    // No range check is needed, since the map takes any key. If a level is listed twice, the last
    // entry wins.
    for (pugi::xml_node destr : game.child("destructions").children("destr"))
        m_Destructions[ReadInt(destr, "level")] = destr.attribute("state").as_bool(false);
}

void CQuiltorasPlayer::LoadDescriptions()
{
    pugi::xml_node root;
    QOR::IResource* resource = TakeXml(kTrophyFile, root);
    const std::string closeImage = root.attribute("close_image").value();
    int i = 0;
    // An object's position in the file is its trophy index, and Save stores the taken marks under
    // that index. Reordering the file would hand existing marks to other trophies.
    for (pugi::xml_node object : root.children("object"))
    {
        if (i >= m_TrophyCount)
            break;
        CTrophy& trophy = *m_Trophies[std::size_t(i)];
        trophy.m_Index = i;
        trophy.SetType(object.attribute("type").value());
        trophy.m_Value = ReadInt(object, "value");
        trophy.m_NameKey = object.attribute("name").value();
        // The engine is used unchecked here: without one, TakeXml leaves root empty and this loop
        // body never runs.
        trophy.m_TrophyName = QOR::g_Engine->m_StringTable.GetString(trophy.m_NameKey);
        trophy.m_DescriptionKey = object.attribute("description").value();
        trophy.m_Description = QOR::g_Engine->m_StringTable.GetString(trophy.m_DescriptionKey);
        trophy.m_CloseImage = closeImage;
        trophy.m_Image = object.attribute("image").value();
        ++i;
    }
    // The nodes are only handles into a document, so the resource is kept until the loop is done
    // with them.
    if (resource)
        resource->Release();
}

void CQuiltorasPlayer::SetLevelResult(const CLevelResult& r)
{
    if (r.m_Level < 1 || r.m_Level > m_LevelsCount)
        return;
    CLevelResult& s = m_LevelResults[std::size_t(r.m_Level)];
    // The running totals grow with every accepted play, repeats included, unlike the bests below.
    AddToCount(m_PutPatchesCount, r.m_Placed);
    AddToCount(m_HintUseCount, r.m_Hints);
    // Zero stars means there are no earlier bests, so the first result is copied rather than
    // compared with an unplayed record. Later plays are merged: 3 stored mistakes and 1 new give
    // 1, while a stored longest run of 8 outlasts a new 5. This test must come before m_Stars is
    // raised below.
    if (s.m_Stars == 0)
    {
        s.m_Hints = r.m_Hints;
        s.m_Mistakes = r.m_Mistakes;
        s.m_LongestRun = r.m_LongestRun;
    }
    else
    {
        s.m_Hints = std::min(s.m_Hints, r.m_Hints);
        s.m_Mistakes = std::min(s.m_Mistakes, r.m_Mistakes);
        s.m_LongestRun = std::max(s.m_LongestRun, r.m_LongestRun);
    }
    if (r.m_LeftHand)
        s.m_LeftHand = true;
    s.m_Stars = std::max(s.m_Stars, r.m_Stars);
    // A stored 0 means no time yet, so it must not win as the shortest: a first play of 90 gives
    // 90, a second of 75 gives 75, and a later 80 changes nothing.
    if (s.m_Time == 0 || r.m_Time < s.m_Time)
        s.m_Time = r.m_Time;
    if (QOR::g_Engine)
        QOR::g_Engine->m_PlayerManager.SaveCurrent();
    CheckTrophyGive();
}

bool CQuiltorasPlayer::QueueTrophy(int index)
{
    if (index < 0 || index >= m_TrophyCount || m_Trophies[std::size_t(index)]->m_Taken)
        return false;
    // Checks may run again before the queue is announced; once is enough.
    if (std::find(m_TrophyQueue.begin(), m_TrophyQueue.end(), index) != m_TrophyQueue.end())
        return false;
    // The taken mark is not set here; the trophy only waits in the queue, which is why the checks
    // above look at both.
    m_TrophyQueue.push_back(index);
    return true;
}

void CQuiltorasPlayer::CheckTrophyGive()
{
    int completed = 0, left = 0, allStar = 0, run = 0, clean = 0, longest = 0;
    for (int i = 1; i <= m_LevelsCount; ++i)
    {
        const CLevelResult& s = m_LevelResults[std::size_t(i)];
        if (s.m_Stars == 0)
            continue;
        ++completed;
        if (s.m_LeftHand)
            ++left;
        if (s.m_Stars >= 3)
            ++allStar;
        // Levels not completed were skipped above and do not break the run. With mistakes of 0, 0,
        // 2, 0 on the completed levels, run goes 1, 2, 0, 1 and clean ends at 2.
        run = s.m_Mistakes > 0 ? 0 : run + 1;
        clean = std::max(clean, run);
        longest = std::max(longest, s.m_LongestRun);
    }
    int taken = 0;
    int allTrophy = -1;
    for (int i = 0; i < m_TrophyCount; ++i)
    {
        const CTrophy& trophy = *m_Trophies[std::size_t(i)];
        if (trophy.m_Taken)
        {
            ++taken;
            continue;
        }
        int statistic = 0;
        switch (trophy.m_Type)
        {
        case TROPHY_LEVEL_COMPLETE:
            statistic = completed;
            break;
        case TROPHY_ALL_STAR:
            statistic = allStar;
            break;
        case TROPHY_WITHOUT_MISTAKES:
            statistic = clean;
            break;
        case TROPHY_HINT_USE:
            statistic = m_HintUseCount;
            break;
        case TROPHY_PUT_PATCHES:
            statistic = m_PutPatchesCount;
            break;
        case TROPHY_PATCHES_IN_A_ROW:
            statistic = longest;
            break;
        case TROPHY_LEFT_HAND:
            statistic = left;
            break;
        case TROPHY_ALL_TROPHY:
            // This trophy depends on how many others are earned, so it is remembered and judged
            // after the loop. The continue goes on to the next trophy and skips the threshold test
            // below.
            allTrophy = i;
            continue;
        default: // the time throw's own, and types never earned
            continue;
        }
        // Reaching the threshold or passing it both count: 12 patches earn a trophy set at 10. A
        // threshold of 0 is met at once.
        if (statistic >= trophy.m_Value)
            QueueTrophy(i);
    }
    // All the other trophies must be taken or waiting in the queue, the time throw's included.
    // With 20 trophies, 15 taken and 4 queued make 19, so the last one is queued too.
    if (allTrophy >= 0 && int(m_TrophyQueue.size()) + taken == m_TrophyCount - 1)
        QueueTrophy(allTrophy);
}

int CQuiltorasPlayer::GetFirstOpenLevel() const
{
    for (int i = 1; i <= m_LevelsCount; ++i)
        if (m_LevelResults[std::size_t(i)].m_Stars == 0)
            return i;
    return m_LevelsCount;
}

bool CQuiltorasPlayer::IsAllLevelsComplete() const
{
    for (int i = 1; i <= m_LevelsCount; ++i)
        if (m_LevelResults[std::size_t(i)].m_Stars == 0)
            return false;
    return true;
}

void CQuiltorasPlayer::SetWithoutTime(bool withoutTime)
{
    m_WithoutTime = withoutTime;
    if (QOR::g_Engine)
        QOR::g_Engine->m_PlayerManager.SaveCurrent();
}

void CQuiltorasPlayer::ResetDestructions()
{
    pugi::xml_node root;
    QOR::IResource* resource = TakeXml(kDestroyConfig, root);
    for (pugi::xml_node object : root.children("object"))
        m_Destructions[ReadInt(object, "level")] = false;
    if (resource)
        resource->Release();
}

bool CQuiltorasPlayer::IsDestructionPending(int level) const
{
    auto entry = m_Destructions.find(level);
    // Absent and false differ: a level missing from the map has nothing to play, while false means
    // it is listed and not yet played.
    return entry != m_Destructions.end() && !entry->second;
}

CQuiltorasPlayer* GetCurrentPlayer()
{
    if (!QOR::g_Engine)
        return nullptr;
    return dynamic_cast<CQuiltorasPlayer*>(QOR::g_Engine->m_PlayerManager.GetCurrentPlayer());
}
} // namespace quiltoras
