/*
 * Carries out the save files' disk operations with C streams for content and Win32 calls for
 * names, folders and attributes. The methods turn each result into a plain bool, count or handle
 * and report nothing themselves. ReadFileUpTo is built on the virtual methods, so a replaced layer
 * affects it too.
 */
#include "QOR/player/CSaveFileIO.h"

#include "win32/FileApi.h"

namespace QOR
{
FILE* CSaveFileIO::Open(const std::wstring& path, const wchar_t* mode)
{
    return _wfopen(path.c_str(), mode);
}

size_t CSaveFileIO::Read(FILE* file, void* data, size_t size)
{
    return std::fread(data, 1, size, file);
}

size_t CSaveFileIO::Write(FILE* file, const void* data, size_t size)
{
    return std::fwrite(data, 1, size, file);
}

bool CSaveFileIO::Commit(FILE* file)
{
    // The stream's own buffer must reach the system first, as _commit only forces out what the
    // system already holds.
    if (std::fflush(file) != 0)
        return false;
    return _commit(_fileno(file)) == 0;
}

bool CSaveFileIO::Close(FILE* file)
{
    return std::fclose(file) == 0;
}

bool CSaveFileIO::Replace(const std::wstring& from, const std::wstring& to)
{
    // Without the replace flag the move would fail whenever the target exists; write-through holds
    // the return until the move is on disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool CSaveFileIO::Remove(const std::wstring& path)
{
    return DeleteFileW(path.c_str()) != FALSE;
}

bool CSaveFileIO::Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CSaveFileIO::MakeFolder(const std::wstring& path)
{
    // Makes one level only, so parents must be made first. It also fails for an existing folder,
    // hence the attribute check, which turns down a plain file of that name.
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring CSaveFileIO::GetAppDataPath()
{
    wchar_t buffer[4096];
    DWORD length = QorAppDataFolderW(buffer, DWORD(sizeof buffer / sizeof buffer[0]));
    return std::wstring(buffer, length);
}

CSaveFileIO& CSaveFileIO::System()
{
    static CSaveFileIO io;
    return io;
}

ReadResult ReadFileUpTo(CSaveFileIO& io, const std::wstring& path, size_t limit, std::string& bytes)
{
    bytes.clear();
    FILE* file = io.Open(path, L"rb");
    if (!file)
        return io.Exists(path) ? ReadResult::Unreadable : ReadResult::Missing;
    char buffer[16384];
    ReadResult result = ReadResult::Read;
    for (;;)
    {
        size_t got = io.Read(file, buffer, sizeof buffer);
        bytes.append(buffer, got);
        // Checked after each block, so at most one buffer beyond the limit is held. With a limit
        // of 4, a 10-byte file ends as its first 4 bytes and TooLarge.
        if (bytes.size() > limit)
        {
            bytes.resize(limit);
            result = ReadResult::TooLarge;
            break;
        }
        if (got < sizeof buffer)
        {
            // A short count means either the end or an error, and the stream must be asked before
            // it is closed.
            if (std::ferror(file))
                result = ReadResult::Unreadable;
            break;
        }
    }
    io.Close(file);
    if (result == ReadResult::Unreadable)
        bytes.clear();
    return result;
}
} // namespace QOR
