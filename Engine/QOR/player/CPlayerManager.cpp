#include "QOR/player/CPlayerManager.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/player/PlayerName.h"
#include "QOR/player/ProfileFiles.h"
#include "QOR/player/ProfileFormat.h"
#include "QOR/player/SaveFolder.h"

#include <algorithm>

namespace QOR
{
namespace
{
void ReportCorrupted(const std::wstring& path)
{
    LogInfo("File is corrupted! %s", WideToUtf8(path).c_str());
}

void ReportNotSaved(const std::wstring& path)
{
    LogInfo("Could not save file! %s", WideToUtf8(path).c_str());
}
} // namespace

CPlayerManager::CPlayerManager() : m_IO(&CSaveFileIO::System())
{
    CreatePlayerSlots(0, [] { return std::make_unique<CBasePlayer>(); });
}

void CPlayerManager::CreatePlayerSlots(int count, const std::function<std::unique_ptr<CBasePlayer>()>& make)
{
    count = std::clamp(count, 0, kMaxSlots);
    m_SlotCount = count;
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
    m_DefaultPlayer->Reset();
    m_DefaultPlayer->SetName(L"");
}

void CPlayerManager::SetFolder(const std::string& company, const std::string& product,
                               const std::string& publisher)
{
    SetFolderPath(BuildSaveFolder(publisher, company, product, *m_IO));
}

void CPlayerManager::SetFolderPath(const std::wstring& folder)
{
    m_Folder = folder;
    // An empty folder stays empty: nothing is read or written then.
    if (!m_Folder.empty() && m_Folder.back() != L'/')
        m_Folder += L'/';
    m_PlayersFilePath = m_Folder + L"players.dat";
}

std::wstring CPlayerManager::GetSlotFilePath(int position) const
{
    return m_Folder + L"player_" + IntToWString(position) + L".dat";
}

CBasePlayer* CPlayerManager::GetSlot(int position) const
{
    if (position < 0 || position >= int(m_Slots.size()))
        return nullptr;
    return m_Slots[size_t(position)].get();
}

CBasePlayer* CPlayerManager::GetCurrentPlayer()
{
    CBasePlayer* slot = GetSlot(m_CurrentIndex);
    return slot ? slot : m_DefaultPlayer.get();
}

bool CPlayerManager::AnyProfileFileExists()
{
    for (int i = 0; i < m_SlotCount; ++i)
        if (FileOpens(*m_IO, GetSlotFilePath(i)))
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
    // Saves cut off by a crash are finished or dropped before anything is read.
    for (int i = 0; i < m_SlotCount; ++i)
        RecoverProfileFiles(*m_IO, GetSlotFilePath(i));
    if (FileOpens(*m_IO, TempPathOf(m_PlayersFilePath)))
        m_IO->Remove(TempPathOf(m_PlayersFilePath));

    if (g_Engine)
        g_Engine->m_Config.GetBool(m_UseDefaultPlayer, "use_default_player");
    // Any profile file counts, not only slot 0's: a lost "player_0.dat" must
    // not make the first start's SaveAll delete the others.
    if (AnyProfileFileExists())
    {
        LoadPlayersFile();
        for (int i = 0; i < m_SlotCount; ++i)
            LoadSlot(i);
    }
    else if (m_UseDefaultPlayer && m_SlotCount > 0)
    {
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
    if (!ReadWholeFile(*m_IO, m_PlayersFilePath, bytes))
        return;
    int current = 0;
    if (!ParsePlayersFile(bytes, current))
    {
        ReportCorrupted(m_PlayersFilePath);
        return;
    }
    m_CurrentIndex = current >= -1 && current < m_SlotCount ? current : -1;
}

void CPlayerManager::LoadSlot(int position)
{
    CBasePlayer& slot = *m_Slots[size_t(position)];
    std::wstring path = GetSlotFilePath(position);
    slot.m_FilePath = path;
    std::string content;
    if (!ReadWholeFile(*m_IO, path, content))
        return;
    std::wstring sizePath = SizeRecordPath(path);
    std::string record;
    std::optional<uint32_t> size;
    if (ReadWholeFile(*m_IO, sizePath, record))
        size = DecodeSizeRecord(record);

    pugi::xml_document document;
    bool whole = ParseDocument(content, document);
    if (size && *size == content.size() && whole)
    {
        slot.Load(document);
        return;
    }
    ReportCorrupted(sizePath);
    slot.Reset();
    slot.m_Corrupted = true;
    std::wstring name;
    if (ReadProfileName(document, name))
        slot.SetName(name);
}

bool CPlayerManager::SavePlayersFile()
{
    if (m_Folder.empty())
        return false;
    if (WriteFileSafely(*m_IO, m_PlayersFilePath, MakePlayersFile(m_CurrentIndex)))
        return true;
    ReportNotSaved(m_PlayersFilePath);
    return false;
}

bool CPlayerManager::WriteSlot(int position)
{
    CBasePlayer& slot = *m_Slots[size_t(position)];
    pugi::xml_document document;
    slot.Save(document);
    std::wstring path = GetSlotFilePath(position);
    slot.m_FilePath = path;
    if (WriteProfileFiles(*m_IO, path, DocumentToText(document)))
        return true;
    ReportNotSaved(path);
    return false;
}

bool CPlayerManager::SaveAll()
{
    if (m_Folder.empty())
        return false;
    bool ok = SavePlayersFile();
    for (int i = 0; i < m_SlotCount; ++i)
    {
        if (m_Slots[size_t(i)]->m_Created)
            ok = WriteSlot(i) && ok;
        else
            RemoveProfileFile(*m_IO, GetSlotFilePath(i));
    }
    return ok;
}

bool CPlayerManager::SaveCurrent()
{
    if (m_Folder.empty())
        return false;
    bool ok = SavePlayersFile();
    // With no profile current, slot 0 is written (its "created" may be
    // "false") but does not become current.
    int position = m_CurrentIndex < 0 ? 0 : m_CurrentIndex;
    if (position < m_SlotCount)
        ok = WriteSlot(position) && ok;
    return ok;
}

int CPlayerManager::CreatePlayer(const std::wstring& name)
{
    int position = -1;
    for (int i = 0; i < m_SlotCount && position < 0; ++i)
        if (!m_Slots[size_t(i)]->m_Created)
            position = i;
    if (position < 0)
        return -1;
    CBasePlayer& slot = *m_Slots[size_t(position)];
    slot.Reset();
    slot.SetName(name);
    slot.m_Corrupted = false;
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
    m_Slots[size_t(position)]->m_Created = false;
    std::rotate(m_Slots.begin() + position, m_Slots.begin() + position + 1, m_Slots.end());
    for (int i = 0; i < m_SlotCount; ++i)
        m_Slots[size_t(i)]->m_Index = i;
    if (position < m_CurrentIndex)
        --m_CurrentIndex;
    // Step back onto a profile when the current one went; the first slot is
    // the last resort even when it holds none.
    if (m_CurrentIndex >= m_SlotCount)
        m_CurrentIndex = m_SlotCount - 1;
    while (m_CurrentIndex > 0 && !m_Slots[size_t(m_CurrentIndex)]->m_Created)
        --m_CurrentIndex;
    SaveAll();
}

void CPlayerManager::RenameCurrentPlayer(const std::wstring& name)
{
    GetCurrentPlayer()->SetName(name);
    if (GetSlot(m_CurrentIndex))
        SaveCurrent();
}

bool CPlayerManager::IsNameUsed(const std::wstring& name, bool skipCurrent) const
{
    for (int i = 0; i < m_SlotCount; ++i)
    {
        const CBasePlayer& slot = *m_Slots[size_t(i)];
        if (!slot.m_Created || (skipCurrent && i == m_CurrentIndex))
            continue;
        if (SameName(slot.GetName(), name))
            return true;
    }
    return false;
}

void CPlayerManager::ApplyCurrentSettings()
{
    if (!g_Engine)
        return;
    CBasePlayer* current = GetCurrentPlayer();
    CCursorObject::Show(current->m_CustomCursor);
    g_Engine->SetFullscreen(current->m_Fullscreen);
    // The sound list is not loaded yet at start, so these are ignored there;
    // the loading scene sets the groups again once it is.
    g_Engine->m_SoundManager.SetGroupVolume("ambience", current->m_SoundVolume / 100.0f);
    g_Engine->m_SoundManager.SetGroupVolume("sounds", current->m_SoundVolume / 100.0f);
    g_Engine->m_SoundManager.SetGroupVolume("music", current->m_MusicVolume / 100.0f);
}
} // namespace QOR
