#pragma once
#include "QOR/fs/CPackFile.h"
#include "QOR/fs/IFileSystem.h"

namespace QOR
{
class CResourceMap;

// The engine's only way to reach files: game data from the archive first and
// then from the loose-file root, plus the plain operations the save files use.
//
// The loose-file root defaults to the executable's folder + "/Resources/" and
// the archive is looked for beside that folder (root + "../" + name, joined
// lexically, so "Resources" need not exist). SetRootFolder replaces the root,
// which tests use to point both at a temporary folder. Both setters belong
// before OpenPack and are not thread-safe.
class CFileSystem : public IFileSystem
{
public:
    CFileSystem() = default;

    void OpenPack() override;
    bool CreateDirectoryA(const std::string& path) override;
    std::wstring GetCurrentDir() override;
    bool SetCurrentDir(const std::wstring& path) override;
    bool IsDirectory(const std::string& path) override;
    std::wstring GetAppDataPath() override;
    std::wstring GetModulePath() override;
    // The archive's listing when it has one for the path, in stored order;
    // otherwise the loose folder's entries (subfolders included, "." and ".."
    // left out) sorted by name, so results never depend on the system's order.
    std::vector<std::string> ListDirectory(const std::string& path) override;
    // Archive entry first, then the loose file; folders are never read as files.
    FileData ReadFile(const std::string& path, const std::string& mode) override;
    FILE* OpenFile(const std::string& path, const std::string& mode) override;
    // Writes are atomic: the bytes go to a temporary file in the same folder,
    // which is flushed to disk and renamed over the target. On any failure the
    // old file is left untouched, the temporary removed, and false returned.
    bool WriteFileA(const std::string& path, const void* bytes, uint32_t length) override;
    bool DeleteFileA(const std::string& path) override;
    // Loose files only: the archive is not consulted.
    bool IsFileExists(const std::string& path) override;
    bool CreateDirectoryW(const std::wstring& path) override;
    bool WriteFileW(const std::wstring& path, const void* bytes, uint32_t length) override;
    bool DeleteFileW(const std::wstring& path) override;

    // root must end with a separator, e.g. L"/tmp/x/Resources/".
    void SetRootFolder(const std::wstring& root) { m_Root = root; }
    std::wstring GetRootFolder();
    // The remap applied to the archive's name, IsFileExists and OpenFile; none
    // when null. The map must outlive the file system.
    void SetResourceMap(const CResourceMap* map) { m_ResourceMap = map; }

    CPackFile& GetPack() { return m_Pack; }

private:
    std::string RealPath(const std::string& path) const;

    CPackFile m_Pack;
    std::wstring m_Root;
    const CResourceMap* m_ResourceMap = nullptr;
};
} // namespace QOR
