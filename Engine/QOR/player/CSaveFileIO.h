#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace QOR
{
// Every file operation of the save files goes through one of these, so tests
// can make any single step fail or stop dead as a killed process would.
// The system instance lives for the whole run; callers never delete it.
class CSaveFileIO
{
public:
    virtual ~CSaveFileIO() = default;

    // Null when the file does not open; a folder never opens.
    virtual FILE* Open(const std::wstring& path, const wchar_t* mode);
    virtual size_t Read(FILE* file, void* data, size_t size);
    // The count written; less than size means the write failed.
    virtual size_t Write(FILE* file, const void* data, size_t size);
    // Flushes the stream and forces its data onto the disk.
    virtual bool Commit(FILE* file);
    // Always releases the handle; false when buffered data could not be written.
    virtual bool Close(FILE* file);
    // Atomically puts `from` in place of `to`, replacing it, and makes the new
    // name durable.
    virtual bool Replace(const std::wstring& from, const std::wstring& to);
    virtual bool Remove(const std::wstring& path);
    // True for a file or folder at the path, readable or not.
    virtual bool Exists(const std::wstring& path);
    // True when the folder was made or exists already.
    virtual bool MakeFolder(const std::wstring& path);
    // The user's application-data folder, without a final separator.
    virtual std::wstring GetAppDataPath();

    static CSaveFileIO& System();
};

enum class ReadResult
{
    Read,
    Missing,
    // Something is there but does not open or read (a folder, no permission, an I/O error).
    Unreadable,
    // Longer than the limit; the bytes hold its first `limit` bytes.
    TooLarge,
};

// The whole file when it is at most `limit` bytes long; bytes are empty when
// it is missing or unreadable.
ReadResult ReadFileUpTo(CSaveFileIO& io, const std::wstring& path, size_t limit, std::string& bytes);
} // namespace QOR
