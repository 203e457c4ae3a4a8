#pragma once
#include "QOR/player/CBasePlayer.h"
#include "QOR/player/CProfileSetFiles.h"
#include "QOR/player/CSaveFileIO.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QOR
{
class CConfig;
class CSoundManager;

// Owns the profile slots and the default profile, and keeps them in step
// with the save folder. Every save is one step on disk (CProfileSetFiles.h):
// a crash, a kill or a full disk leaves the profiles as they were before the
// save or as they are after it.
// A slot whose file is there but cannot be read, or is not a profile, is
// kept: it counts as created so it keeps its place, but it is never current,
// its name is never compared, it is never saved and its file is never
// touched, until the player deletes it.
// Main thread only.
class CPlayerManager
{
public:
    static constexpr int kMaxSlots = 8;

    CPlayerManager();

    // Fills `count` slots (index 0..count-1, not created) and the default
    // profile (index -1, created, reset, empty name) with new TPlayer objects.
    template <class TPlayer> void CreatePlayerSlots(int count = kMaxSlots)
    {
        CreatePlayerSlots(count, [] { return std::unique_ptr<CBasePlayer>(new TPlayer()); });
    }
    void CreatePlayerSlots(int count, const std::function<std::unique_ptr<CBasePlayer>()>& make);

    // The save folder built from the three names under the application-data
    // folder, every missing folder created.
    void SetFolder(const std::string& company, const std::string& product, const std::string& publisher);
    // The same with a ready folder path; a missing final "/" is added.
    void SetFolderPath(const std::wstring& folder);

    // A current index naming a slot that holds no usable profile means none
    // is current (said so).
    void LoadAll();
    void LoadPlayersFile();
    // Each returns false, after saying so, when a file could not be written;
    // the files that could not be replaced keep their old content. Before a
    // folder is set nothing is read or written (and nothing is said).
    bool SavePlayersFile();
    bool SaveAll();
    bool SaveCurrent();

    // The slot at the current index, or the default profile while none (or a
    // kept slot) is current.
    CBasePlayer* GetCurrentPlayer();
    // The new profile's position, or -1 when every slot holds one.
    int CreatePlayer(const std::wstring& name);
    // Kept slots stay where they are; the other profiles after `position`
    // move up one place around them.
    void DeletePlayer(int position);
    // Gives the current profile the name and saves it at once.
    void RenameCurrentPlayer(const std::wstring& name);
    bool IsNameUsed(const std::wstring& name, bool skipCurrent) const;

    int GetSlotCount() const { return m_SlotCount; }
    CBasePlayer* GetSlot(int position) const;
    int GetCurrentIndex() const { return m_CurrentIndex; }
    // A kept slot cannot be made current; the index then stays as it was.
    void SetCurrentIndex(int index);
    bool IsSlotKept(int position) const;
    CBasePlayer* GetDefaultPlayer() const { return m_DefaultPlayer.get(); }
    const std::wstring& GetFolder() const { return m_Folder; }
    std::wstring GetSlotFilePath(int position) const;

    // Handed over by the engine, all observed: the configuration read for
    // "use_default_player" at load, and what the current profile's settings
    // go to (the sound groups and the full-screen switch). A manager without
    // them keeps the settings and applies none.
    void SetServices(CConfig* config, CSoundManager* sounds, std::function<void(bool)> setFullscreen);

    // Tests put a failing file layer here; it must outlive the manager's use of it.
    void SetFileIO(CSaveFileIO* io);

    int m_SlotCount = 0;
    int m_CurrentIndex = -1;
    std::wstring m_Folder;
    std::wstring m_PlayersFilePath;
    std::vector<std::unique_ptr<CBasePlayer>> m_Slots;
    // "use_default_player"; a configuration handed over decides at load.
    bool m_UseDefaultPlayer = false;
    std::unique_ptr<CBasePlayer> m_DefaultPlayer;

private:
    void LoadSlot(int position);
    void KeepSlot(int position);
    CProfileSetFiles::Write SlotWrite(int position);
    bool AnyProfileFileExists();
    bool IsUsable(int position) const;
    void ApplyCurrentSettings();

    CConfig* m_Config = nullptr;
    CSoundManager* m_Sounds = nullptr;
    std::function<void(bool)> m_SetFullscreen;

    CSaveFileIO* m_IO;
    CProfileSetFiles m_Files;
    std::array<bool, kMaxSlots> m_Kept{};
};
} // namespace QOR
