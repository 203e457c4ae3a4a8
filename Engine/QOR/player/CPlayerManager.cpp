/*
 * Manages a row of profile slots, the index of the current one and a default profile that stands
 * in when no slot can serve. The slots, folder and services are set first; LoadAll then reads the
 * files and applies the current settings. A slot is empty, created or kept, where kept means its
 * file could not be used but must not be overwritten or removed by a save. The save methods all
 * end in m_Files.Commit, which gets the current index along with the slots to write and remove.
 */
#include "QOR/player/CPlayerManager.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/player/PlayerName.h"
#include "QOR/player/ProfileFiles.h"
#include "QOR/player/ProfileFormat.h"
#include "QOR/player/SaveFolder.h"
#include "QOR/sound/CSoundManager.h"

#include <algorithm>

namespace QOR
{
namespace
{
void Report(const char* format, const std::wstring& path)
{
    LogInfo(format, WideToUtf8(path).c_str());
}
} // namespace

CPlayerManager::CPlayerManager() : m_IO(&CSaveFileIO::System()), m_Files(*m_IO)
{
    // Even with no slots this makes the default profile, so GetCurrentPlayer has something to
    // return before the real setup.
    CreatePlayerSlots(0, [] { return std::make_unique<CBasePlayer>(); });
}

void CPlayerManager::SetFileIO(CSaveFileIO* io)
{
    m_IO = io ? io : &CSaveFileIO::System();
    m_Files.SetFileIO(*m_IO);
}

void CPlayerManager::CreatePlayerSlots(int count, const std::function<std::unique_ptr<CBasePlayer>()>& make)
{
    count = std::clamp(count, 0, kMaxSlots);
    m_SlotCount = count;
    m_Kept.fill(false);
    m_Slots.clear();
    for (int i = 0; i < count; ++i)
    {
        m_Slots.push_back(make());
        m_Slots.back()->m_Created = false;
        m_Slots.back()->m_Index = i;
    }
    m_DefaultPlayer = make();
    m_DefaultPlayer->m_Index = -1;
    m_DefaultPlayer->m_Created = true;
    // CBasePlayer::Reset leaves the name alone, so the initial "Player" has to be cleared
    // separately.
    m_DefaultPlayer->Reset();
    m_DefaultPlayer->SetName(L"");
}

void CPlayerManager::SetFolder(const std::string& company, const std::string& product,
                               const std::string& publisher)
{
    SetFolderPath(BuildSaveFolder(publisher, company, product, *m_IO));
}

void CPlayerManager::SetServices(CConfig* config, CSoundManager* sounds,
                                 std::function<void(bool)> setFullscreen)
{
    m_Config = config;
    m_Sounds = sounds;
    m_SetFullscreen = std::move(setFullscreen);
}

void CPlayerManager::SetFolderPath(const std::wstring& folder)
{
    m_Folder = folder;
    // An empty folder stays empty: nothing is read or written then.
    if (!m_Folder.empty() && m_Folder.back() != L'/')
        m_Folder += L'/';
    m_Files.SetFolder(m_Folder);
    m_PlayersFilePath = m_Files.GetPlayersPath();
}

std::wstring CPlayerManager::GetSlotFilePath(int position) const
{
    return m_Files.GetSlotPath(position);
}

CBasePlayer* CPlayerManager::GetSlot(int position) const
{
    if (position < 0 || position >= int(m_Slots.size()))
        return nullptr;
    return m_Slots[size_t(position)].get();
}

bool CPlayerManager::IsSlotKept(int position) const
{
    return position >= 0 && position < m_SlotCount && m_Kept[size_t(position)];
}

bool CPlayerManager::IsUsable(int position) const
{
    CBasePlayer* slot = GetSlot(position);
    // m_Created alone is not enough, because KeepSlot sets it on kept slots too.
    return slot && slot->m_Created && !IsSlotKept(position);
}

void CPlayerManager::SetCurrentIndex(int index)
{
    // Only kept slots are refused. An index outside the slots is stored, and GetCurrentPlayer then
    // answers with the default profile.
    if (!IsSlotKept(index))
        m_CurrentIndex = index;
}

CBasePlayer* CPlayerManager::GetCurrentPlayer()
{
    // m_Created is not asked for, so an empty slot can be the current player.
    CBasePlayer* slot = GetSlot(m_CurrentIndex);
    return slot && !IsSlotKept(m_CurrentIndex) ? slot : m_DefaultPlayer.get();
}

bool CPlayerManager::AnyProfileFileExists()
{
    // Existing, not opening: an unreadable file must not pass for a first start.
    for (int i = 0; i < m_SlotCount; ++i)
        if (m_IO->Exists(GetSlotFilePath(i)))
            return true;
    return false;
}

void CPlayerManager::LoadAll()
{
    if (m_Folder.empty())
    {
        // No save folder yet: nothing to read, and nothing may be written
        // relative to the working folder.
        m_CurrentIndex = -1;
        ApplyCurrentSettings();
        return;
    }
    // A save cut off by a crash is finished or dropped before anything is read.
    m_Files.Recover(m_SlotCount);
    m_Kept.fill(false);

    if (m_Config)
        m_Config->GetBool(m_UseDefaultPlayer, "use_default_player");
    // Any profile file counts, not only slot 0's: a lost "player_0.dat" must
    // not make the first start's SaveAll delete the others.
    if (AnyProfileFileExists())
    {
        // The index comes first and the slots after it, because only loaded slots can tell whether
        // the index is usable.
        LoadPlayersFile();
        for (int i = 0; i < m_SlotCount; ++i)
            LoadSlot(i);
        if (m_CurrentIndex >= 0 && !IsUsable(m_CurrentIndex))
        {
            LogInfo("Current player %d is not created!", m_CurrentIndex);
            m_CurrentIndex = -1;
        }
    }
    else if (m_UseDefaultPlayer && m_SlotCount > 0)
    {
        // On a first start slot 0 gets fresh settings and is saved at once, so that the next
        // LoadAll finds a profile file.
        m_Slots[0]->Reset();
        m_CurrentIndex = 0;
        SaveAll();
    }
    else
        m_CurrentIndex = -1;
    ApplyCurrentSettings();
}

void CPlayerManager::LoadPlayersFile()
{
    std::string bytes;
    ReadResult read = ReadFileUpTo(*m_IO, m_PlayersFilePath, kMaxProfileFileSize, bytes);
    // On this return, as on the one for a corrupted file, m_CurrentIndex keeps its earlier value.
    if (read == ReadResult::Missing || read == ReadResult::Unreadable)
        return;
    int current = 0;
    if (read == ReadResult::TooLarge || !ParsePlayersFile(bytes, current))
    {
        Report("File is corrupted! %s", m_PlayersFilePath);
        return;
    }
    // With 4 slots, -1 to 3 are accepted and 4 becomes -1.
    m_CurrentIndex = current >= -1 && current < m_SlotCount ? current : -1;
}

// A missing file leaves the slot as it was. An unreadable file, or a whole document without
// "system", makes it kept. Damaged content, or a size record that does not match, gives a reset
// slot marked corrupted, with its name rescued where possible.
void CPlayerManager::LoadSlot(int position)
{
    CBasePlayer& slot = *m_Slots[size_t(position)];
    std::wstring path = GetSlotFilePath(position);
    slot.m_FilePath = path;
    std::string content;
    ReadResult read = ReadFileUpTo(*m_IO, path, kMaxProfileFileSize, content);
    if (read == ReadResult::Missing)
        return;
    if (read == ReadResult::Unreadable)
    {
        Report("Could not read file! %s", path);
        KeepSlot(position);
        return;
    }
    pugi::xml_document document;
    // ParseDocument stands first so that it runs even after a TooLarge read: the name is looked up
    // in this document further down.
    bool whole = ParseDocument(content, document) && read == ReadResult::Read;
    if (whole && !document.child("system"))
    {
        Report("File is not a profile! %s", path);
        KeepSlot(position);
        return;
    }
    std::wstring sizePath = SizeRecordPath(path);
    std::string record;
    std::optional<uint32_t> size;
    if (ReadFileUpTo(*m_IO, sizePath, 4, record) == ReadResult::Read)
        size = DecodeSizeRecord(record);
    // With 1200 recorded and 1200 bytes read, the profile loads. With 1200 recorded and 1100 read
    // it counts as corrupted, and the report names the profile because the record itself could be
    // decoded.
    if (whole && size && *size == content.size())
    {
        slot.Load(document);
        return;
    }
    // The record is to blame only when it is missing or not a record at all.
    Report("File is corrupted! %s", size ? path : sizePath);
    // CBasePlayer::Reset marks the slot created, so the next SaveAll writes it over the damaged
    // file.
    slot.Reset();
    slot.m_Corrupted = true;
    std::wstring name;
    if (ReadProfileName(document, name))
        slot.SetName(name);
}

// Marking the slot created stops CreatePlayer from taking it, and the kept mark makes SaveAll and
// SaveCurrent pass it by, so its file is left alone.
void CPlayerManager::KeepSlot(int position)
{
    m_Kept[size_t(position)] = true;
    m_Slots[size_t(position)]->m_Created = true;
    m_Slots[size_t(position)]->m_Corrupted = false;
}

CProfileSetFiles::Write CPlayerManager::SlotWrite(int position)
{
    CBasePlayer& slot = *m_Slots[size_t(position)];
    pugi::xml_document document;
    slot.Save(document);
    // Set again on each write, since DeletePlayer may have moved the profile to another position
    // since it was loaded.
    slot.m_FilePath = GetSlotFilePath(position);
    return {position, DocumentToText(document)};
}

bool CPlayerManager::SavePlayersFile()
{
    if (m_Folder.empty())
        return false;
    return m_Files.Commit(m_CurrentIndex, {}, {});
}

bool CPlayerManager::SaveAll()
{
    if (m_Folder.empty())
        return false;
    std::vector<CProfileSetFiles::Write> writes;
    std::vector<int> removes;
    for (int i = 0; i < m_SlotCount; ++i)
    {
        // A kept slot goes into neither list, so its file is neither written nor removed.
        if (IsSlotKept(i))
            continue;
        if (m_Slots[size_t(i)]->m_Created)
            writes.push_back(SlotWrite(i));
        else
            removes.push_back(i);
    }
    return m_Files.Commit(m_CurrentIndex, writes, removes);
}

bool CPlayerManager::SaveCurrent()
{
    if (m_Folder.empty())
        return false;
    // With no profile current, slot 0 is written (its "created" may be
    // "false") but does not become current.
    int position = m_CurrentIndex < 0 ? 0 : m_CurrentIndex;
    std::vector<CProfileSetFiles::Write> writes;
    // When the slot cannot be written, the commit still goes ahead with the current index alone.
    if (position < m_SlotCount && !IsSlotKept(position))
        writes.push_back(SlotWrite(position));
    return m_Files.Commit(m_CurrentIndex, writes, {});
}

int CPlayerManager::CreatePlayer(const std::wstring& name)
{
    int position = -1;
    // Takes the lowest free position; kept slots count as created and are passed over.
    for (int i = 0; i < m_SlotCount && position < 0; ++i)
        if (!m_Slots[size_t(i)]->m_Created)
            position = i;
    if (position < 0)
        return -1;
    CBasePlayer& slot = *m_Slots[size_t(position)];
    slot.Reset();
    slot.SetName(name);
    slot.m_Corrupted = false;
    // The settings are copied before m_CurrentIndex moves, since afterwards GetCurrentPlayer would
    // return the new slot itself. With no current player the values from Reset stay.
    if (m_CurrentIndex != -1)
    {
        CBasePlayer* current = GetCurrentPlayer();
        slot.m_MusicVolume = current->m_MusicVolume;
        slot.m_SoundVolume = current->m_SoundVolume;
        slot.m_Fullscreen = current->m_Fullscreen;
        slot.m_CustomCursor = current->m_CustomCursor;
    }
    m_CurrentIndex = position;
    SaveAll();
    return position;
}

void CPlayerManager::DeletePlayer(int position)
{
    if (position < 0 || position >= m_SlotCount)
        return;
    CBasePlayer* deleted = m_Slots[size_t(position)].get();
    // Held as a pointer because the swaps below change positions but not the objects; its
    // renumbered m_Index later tells where it ended up.
    CBasePlayer* current = IsUsable(m_CurrentIndex) ? GetSlot(m_CurrentIndex) : nullptr;
    deleted->m_Created = false;
    // The player gave up a kept slot: its file may go now.
    m_Kept[size_t(position)] = false;
    // The deleted slot moves to the last place that is not kept, one swap at
    // a time, so kept files never change their name.
    for (int from = position;;)
    {
        // Example: slots A, B, a kept one and C, with A deleted. A swaps with B, then with C
        // across the kept place, giving B, C, kept, A.
        int to = from + 1;
        while (to < m_SlotCount && m_Kept[size_t(to)])
            ++to;
        if (to >= m_SlotCount)
            break;
        std::swap(m_Slots[size_t(from)], m_Slots[size_t(to)]);
        from = to;
    }
    for (int i = 0; i < m_SlotCount; ++i)
        m_Slots[size_t(i)]->m_Index = i;
    if (current && current != deleted)
        m_CurrentIndex = current->m_Index;
    else if (m_CurrentIndex >= 0)
    {
        // Step back onto a profile when the current one went; the first slot
        // is the last resort even when it holds none.
        if (m_CurrentIndex >= m_SlotCount)
            m_CurrentIndex = m_SlotCount - 1;
        // With three profiles and the middle one current and deleted, the third has moved into
        // position 1 and becomes current. If the last one was current and deleted, the index steps
        // back from 2 to 1.
        while (m_CurrentIndex > 0 && !IsUsable(m_CurrentIndex))
            --m_CurrentIndex;
        if (IsSlotKept(m_CurrentIndex))
            m_CurrentIndex = -1;
    }
    // Saves everything, because several profiles may now belong to other files and the emptied
    // position's file has to go.
    SaveAll();
}

void CPlayerManager::RenameCurrentPlayer(const std::wstring& name)
{
    GetCurrentPlayer()->SetName(name);
    // The default profile has no slot, so a new name for it stays in memory only.
    if (GetSlot(m_CurrentIndex))
        SaveCurrent();
}

bool CPlayerManager::IsNameUsed(const std::wstring& name, bool skipCurrent) const
{
    for (int i = 0; i < m_SlotCount; ++i)
    {
        const CBasePlayer& slot = *m_Slots[size_t(i)];
        // Empty and kept slots do not block a name, and skipCurrent lets the current player keep
        // its own.
        if (!IsUsable(i) || (skipCurrent && i == m_CurrentIndex))
            continue;
        if (SameName(slot.GetName(), name))
            return true;
    }
    return false;
}

void CPlayerManager::ApplyCurrentSettings()
{
    // Both services are needed: with either one absent, even the cursor setting is not applied.
    if (!m_Sounds || !m_SetFullscreen)
        return;
    CBasePlayer* current = GetCurrentPlayer();
    CCursorObject::Show(current->m_CustomCursor);
    m_SetFullscreen(current->m_Fullscreen);
    // The sound list is not loaded yet at start, so these are ignored there;
    // the loading scene sets the groups again once it is.
    m_Sounds->SetGroupVolume("ambience", current->m_SoundVolume / 100.0f);
    // Profiles hold volumes from 0 to 100 and the groups get a fraction, so 50 becomes 0.5.
    // Ambience and sounds share one setting.
    m_Sounds->SetGroupVolume("sounds", current->m_SoundVolume / 100.0f);
    m_Sounds->SetGroupVolume("music", current->m_MusicVolume / 100.0f);
}
} // namespace QOR
