/*
 * Serves game data from the pack archive or the loose-file root, and wraps the Win32 and C runtime
 * calls for plain file work. OpenPack comes first; ReadFile, ListDirectory and IsDirectory then
 * ask m_Pack and turn to the root folder when it has no answer. OpenFile, the writes, the deletes
 * and the directory creation use the given path without joining it to the root. Failures come back
 * as false, null, an empty value or a failed FileData.
 */
#include "QOR/fs/CFileSystem.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/StringUtils.h"
#include "win32/FileApi.h"
#include "win32/Windows.h"

#include <algorithm>
#include <cstdint>

namespace QOR
{
namespace
{
bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// root + "../", worked out on the text alone.
std::wstring ParentOf(std::wstring root)
{
    // For "C:\Game\Resources/" this loop drops the closing slash and the next one drops
    // "Resources", leaving "C:\Game\". The separator stays so that a name can be appended
    // directly. A lone folder name gives an empty string, which means the current directory.
    while (!root.empty() && IsSeparator(root.back()))
        root.pop_back();
    while (!root.empty() && !IsSeparator(root.back()))
        root.pop_back();
    return root;
}

std::wstring FolderOf(const std::wstring& path)
{
    std::wstring::size_type slash = path.find_last_of(L"/\\");
    // The slash is kept; a path without one gives an empty folder.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Reads an open file whole; closes it. Failed on any short read.
FileData ReadWhole(FILE* file)
{
    FileData result;
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        end = std::ftell(file);
    // From here on each early return hands back the default result, which is marked failed.
    if (end < 0 || (unsigned long)end > UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return result;
    }
    uint32_t size = (uint32_t)end;
    // An empty file succeeds with size 0 and still has a non-null buffer.
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size ? size : 1);
    size_t got = size ? std::fread(bytes.get(), 1, size, file) : 0;
    std::fclose(file);
    // The count must equal the size on disk, so a text mode that shrinks CRLF pairs makes the read
    // fail; loose files need a binary mode.
    if (got != size)
        return result;
    result.data = std::move(bytes);
    result.size = size;
    result.failed = false;
    return result;
}
} // namespace

std::string CFileSystem::RealPath(const std::string& path) const
{
    return m_ResourceMap ? m_ResourceMap->GetRealPath(path) : path;
}

std::wstring CFileSystem::GetRootFolder()
{
    // Worked out on first use and then kept. If the module path cannot be had, the root becomes
    // the relative "Resources/".
    if (m_Root.empty())
        m_Root = FolderOf(GetModulePath()) + L"Resources/";
    return m_Root;
}

void CFileSystem::OpenPack()
{
    std::string name = RealPath("game.pack");
    FILE* file = _wfopen((ParentOf(GetRootFolder()) + Utf8ToWide(name)).c_str(), L"rb");
    // The second try looks in the current directory and uses the plain name without the remap.
    if (!file)
        file = _wfopen(L"game.pack", L"rb");
    if (file)
        m_Pack.Open(file);
}

bool CFileSystem::CreateDirectoryA(const std::string& path)
{
    // The leading :: picks the Win32 function; without it the method would call itself. A folder
    // that already exists counts as false.
    return ::CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

std::wstring CFileSystem::GetCurrentDir()
{
    wchar_t buffer[4096];
    DWORD n = ::GetCurrentDirectoryW(4096, buffer);
    // When the buffer is too small the call returns the size it needs, so 4096 or more means
    // nothing usable was written.
    return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

bool CFileSystem::SetCurrentDir(const std::wstring& path)
{
    return ::SetCurrentDirectoryW(path.c_str()) != FALSE;
}

bool CFileSystem::IsDirectory(const std::string& path)
{
    // An archive folder counts only if its listing names at least one file.
    if (!m_Pack.GetDirectoryList(path).empty())
        return true;
    DWORD attributes = ::GetFileAttributesW((GetRootFolder() + Utf8ToWide(path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring CFileSystem::GetAppDataPath()
{
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE))
        return std::wstring();
    return buffer;
}

std::wstring CFileSystem::GetModulePath()
{
    wchar_t buffer[4096];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    // A path that was cut short returns the full buffer size, so exactly 4096 is refused too.
    return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

std::vector<std::string> CFileSystem::ListDirectory(const std::string& path)
{
    std::vector<std::string> names = m_Pack.GetDirectoryList(path);
    // The two sources are not merged: a non-empty archive listing hides the loose folder.
    if (!names.empty())
        return names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((GetRootFolder() + Utf8ToWide(path) + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(WideToUtf8(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

FileData CFileSystem::ReadFile(const std::string& path, const std::string& mode)
{
    // The path goes to the archive as given, without the resource map, and mode matters only for
    // the loose file.
    FileData packed = m_Pack.ReadEntry(path);
    if (!packed.failed)
        return packed;
    FILE* file = _wfopen((GetRootFolder() + Utf8ToWide(path)).c_str(), Utf8ToWide(mode).c_str());
    return file ? ReadWhole(file) : FileData();
}

FILE* CFileSystem::OpenFile(const std::string& path, const std::string& mode)
{
    // The caller must close the returned handle, which is null on failure.
    return _wfopen(Utf8ToWide(RealPath(path)).c_str(), Utf8ToWide(mode).c_str());
}

bool CFileSystem::WriteFileA(const std::string& path, const void* bytes, uint32_t length)
{
    return WriteFileW(Utf8ToWide(path), bytes, length);
}

bool CFileSystem::DeleteFileA(const std::string& path)
{
    return ::DeleteFileA(path.c_str()) != FALSE;
}

bool CFileSystem::IsFileExists(const std::string& path)
{
    // Existence is tested by opening, so a folder or a file that cannot be read gives false.
    FILE* file = _wfopen((GetRootFolder() + Utf8ToWide(RealPath(path))).c_str(), L"rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool CFileSystem::CreateDirectoryW(const std::wstring& path)
{
    return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

bool CFileSystem::WriteFileW(const std::wstring& path, const void* bytes, uint32_t length)
{
    // Null bytes are accepted with length 0, which writes an empty file.
    if (path.empty() || (!bytes && length > 0))
        return false;
    // The same folder keeps the rename on one volume. The name is fixed, "save.dat.tmp" for
    // "save.dat", so a path must have one writer at a time.
    std::wstring temporary = path + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (!file)
        return false;
    bool ok = length == 0 || std::fwrite(bytes, 1, length, file) == length;
    // Having ok last makes each step run even after a failure, so the file is closed on every
    // path. The flush hands the runtime's buffer to the system and _commit sends it to disk, both
    // before the rename can replace the old file.
    ok = std::fflush(file) == 0 && ok;
    ok = _commit(_fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = ::MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok)
        ::DeleteFileW(temporary.c_str());
    return ok;
}

bool CFileSystem::DeleteFileW(const std::wstring& path)
{
    return ::DeleteFileW(path.c_str()) != FALSE;
}
} // namespace QOR
