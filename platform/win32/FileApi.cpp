/*
 * Carries out Windows-style file and folder calls through POSIX: wide paths become UTF-8, the
 * POSIX call runs, and its outcome is turned into a BOOL, a length or an attribute value. A folder
 * search lives in a heap FindState whose address serves as the HANDLE: FindFirstFileW makes it,
 * FindNextFileW moves it on and FindClose frees it, so a search that was opened needs one
 * FindClose and its handle is dead afterwards.
 */
#include "win32/FileApi.h"
#include "win32/Utf8.h"
#include "win32/Windows.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A null text goes on with length 0, because wcslen must not be given null.
std::string ToUtf8(const wchar_t* text)
{
    return win32::WideToUtf8(text, text ? std::wcslen(text) : 0);
}

std::wstring ToWide(const std::string& text)
{
    return win32::Utf8ToWide(text.data(), text.size());
}

bool SplitPattern(const std::string& pattern, std::string& folder)
{
    if (pattern.size() < 2 || pattern.back() != '*')
        return false;
    char sep = pattern[pattern.size() - 2];
    if (sep != '/' && sep != '\\')
        return false;
    folder.assign(pattern, 0, pattern.size() - 2);
    if (folder.empty())
        folder.push_back('/');
    return true;
}

// The folder is kept beside the stream because readdir gives bare names, while stat needs the path
// in front of them.
struct FindState
{
    DIR* dir;
    std::string folder;
};

bool FillFindData(FindState* state, WIN32_FIND_DATAW* data)
{
    struct dirent* entry = readdir(state->dir);
    if (!entry)
        return false;
    std::memset(data, 0, sizeof *data);
    std::wstring name = ToWide(entry->d_name);
    // A longer name is cut to MAX_PATH - 1 characters so that the terminator still fits.
    size_t n = name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1;
    std::wmemcpy(data->cFileName, name.c_str(), n);
    data->cFileName[n] = 0;
    struct stat st;
    std::string full = state->folder + "/" + entry->d_name;
    // stat follows symbolic links, so a link to a folder is listed as a folder. When it fails, as
    // for a dangling link, the entry is still listed, with the size 0 left by the memset.
    if (stat(full.c_str(), &st) == 0)
    {
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        // A size of 5 GiB (0x140000000) is split into high 1 and low 0x40000000.
        data->nFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
        data->nFileSizeLow = (DWORD)((uint64_t)st.st_size & 0xFFFFFFFFu);
    }
    else
        data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    return true;
}

// All or nothing: "abc" needs a size of 4, and with less the result is 0 and the buffer stays
// untouched.
DWORD CopyOut(const std::wstring& text, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0 || text.size() + 1 > size)
        return 0;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return (DWORD)text.size();
}
} // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    std::string folder;
    if (!data || !SplitPattern(ToUtf8(pattern), folder))
        return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return INVALID_HANDLE_VALUE;
    FindState* state = new FindState{dir, folder};
    // Without a first entry the caller gets no handle to close, so the stream and the state must
    // be released here.
    if (!FillFindData(state, data))
    {
        closedir(dir);
        delete state;
        return INVALID_HANDLE_VALUE;
    }
    return state;
}

BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data)
{
    if (!search || search == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    return FillFindData(static_cast<FindState*>(search), data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE search)
{
    if (!search || search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindState* state = static_cast<FindState*>(search);
    closedir(state->dir);
    delete state;
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    struct stat st;
    if (!path || stat(ToUtf8(path).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryA(LPCSTR path, void*)
{
    return path && mkdir(path, 0755) == 0 ? TRUE : FALSE;
}

BOOL CreateDirectoryW(LPCWSTR path, void* security)
{
    if (!path)
        return FALSE;
    return CreateDirectoryA(ToUtf8(path).c_str(), security);
}

BOOL DeleteFileA(LPCSTR path)
{
    struct stat st;
    // lstat looks at the link itself, so a symbolic link to a folder passes this test and unlink
    // removes the link, not the folder.
    if (!path || lstat(path, &st) != 0 || S_ISDIR(st.st_mode))
        return FALSE;
    return unlink(path) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileW(LPCWSTR path)
{
    if (!path)
        return FALSE;
    return DeleteFileA(ToUtf8(path).c_str());
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer)
{
    std::string cwd(4096, '\0');
    // ERANGE means the buffer was too short, so it doubles from 4096. The limit is tested before
    // doubling, which makes 2 MiB the last size tried.
    while (!getcwd(cwd.data(), cwd.size()))
    {
        if (errno != ERANGE || cwd.size() > (1u << 20))
            return 0;
        cwd.resize(cwd.size() * 2);
    }
    // c_str() ends the text at getcwd's terminator and leaves out the unused rest of the buffer.
    std::wstring wide = ToWide(cwd.c_str());
    if (!buffer || wide.size() + 1 > bufferLength)
        return (DWORD)(wide.size() + 1);
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
    return (DWORD)wide.size();
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    return path && chdir(ToUtf8(path).c_str()) == 0 ? TRUE : FALSE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    if (!from || !to)
        return FALSE;
    std::string target = ToUtf8(to);
    // rename replaces an existing file without asking, hence this test when the flag is absent.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && access(target.c_str(), F_OK) == 0)
        return FALSE;
    if (rename(ToUtf8(from).c_str(), target.c_str()) != 0)
        return FALSE;
    // The new name is an entry of the target's folder, so the folder is what gets synced:
    // "a/b.dat" syncs "a", "/b.dat" syncs "/" and "b.dat" syncs ".". A FALSE from this block comes
    // after the rename has already taken place.
    if (flags & MOVEFILE_WRITE_THROUGH)
    {
        std::string::size_type slash = target.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return FALSE;
        int synced = fsync(fd);
        close(fd);
        if (synced != 0)
            return FALSE;
    }
    return TRUE;
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string narrow = ToUtf8(path);
    FILE* file = std::fopen(narrow.c_str(), ToUtf8(mode).c_str());
    if (!file)
        return nullptr;
    struct stat st;
    // On POSIX systems fopen can open a folder for reading, so the opened descriptor is checked.
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode))
    {
        std::fclose(file);
        // Set after fclose, which may change errno itself.
        errno = EACCES;
        return nullptr;
    }
    return file;
}

int _fileno(FILE* file)
{
    return file ? fileno(file) : -1;
}

int _commit(int fd)
{
    return fsync(fd);
}

DWORD QorExecutablePathW(LPWSTR buffer, DWORD size)
{
    // Through the module query, so that its test override reaches the file system too.
    std::wstring path(4096, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0 || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return 0;
    // Cuts the string to the real path, since CopyOut goes by its size and would otherwise see all
    // 4096 characters.
    path.resize(n);
    return CopyOut(path, buffer, size);
}

DWORD QorAppDataFolderW(LPWSTR buffer, DWORD size)
{
    // The application-data folder, made with its parents when missing.
    wchar_t folder[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE))
        return 0;
    return CopyOut(folder, buffer, size);
}
