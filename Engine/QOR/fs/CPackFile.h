#pragma once
#include "QOR/fs/FileData.h"
#include "QOR/fs/PackFormat.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace QOR
{
// Reader of the "game.pack" archive. The file stays open for the whole run;
// reads from the loader thread and the main thread are serialised by one lock.
// A damaged archive never makes a read return bytes it does not hold.
class CPackFile
{
public:
    struct Entry
    {
        uint32_t size;
        uint32_t offset;
    };

    static constexpr size_t kRecordSize = kPackRecordSize;
    static constexpr size_t kNameSize = kPackNameSize;

    CPackFile() = default;
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;
    ~CPackFile();

    // Takes ownership of file (closed on failure or destruction). A signature
    // without "QORPACK" or a version other than 1 prints its diagnostic and
    // returns false; the archive then stays as it was (closed on first use).
    bool Open(FILE* file);
    void Close();
    bool IsOpen() const { return m_Open; }

    // A failed FileData when closed, when the name is not held exactly, or when
    // the entry's bytes lie outside the file.
    FileData ReadEntry(const std::string& name);
    // Copy of the listing's files for that exact directory; empty when unknown.
    std::vector<std::string> GetDirectoryList(const std::string& name) const;

    const std::map<std::string, Entry>& GetEntries() const { return m_Entries; }

private:
    static void ReadTable(const std::vector<uint8_t>& table, std::map<std::string, Entry>& entries);
    static void ReadListing(const std::vector<uint8_t>& listing,
                            std::map<std::string, std::vector<std::string>>& directories);

    bool m_Open = false;
    std::map<std::string, Entry> m_Entries;
    std::map<std::string, std::vector<std::string>> m_Directories;
    FILE* m_File = nullptr;
    uint64_t m_FileSize = 0;
    std::mutex m_ReadMutex;
};
} // namespace QOR
