#pragma once
// Writes "game.pack" archives: the one writer behind the qorpack tool and
// every archive fixture. It depends on the standard library and the shared
// header-only layout only.
#include "QOR/fs/PackFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qorpack
{
class PackWriter
{
public:
    static constexpr size_t kMaxNameLength = QOR::kPackMaxNameLength;

    // name is a data path with "/"; it is stored with "\" separators followed
    // by one extra character. false (nothing added) when empty or too long.
    bool AddFile(const std::string& name, const std::string& bytes);
    // As AddFile, the content read from diskPath when the archive is written.
    bool AddFileFrom(const std::string& name, const std::string& diskPath);
    // One "directory" element of the listing, its files in the order given.
    void AddDirectory(const std::string& name, const std::vector<std::string>& files);
    // Every file below folder as an entry and every folder (the top one as "")
    // as a listing of its files and subfolders, all sorted by name.
    bool AddFolder(const std::string& folder);

    // Hooks for damaged fixtures. A raw record puts nameField (cut or zero
    // padded to 256 bytes) in the table as it stands, with the size and offset
    // given; extra table bytes follow the records and count in the length.
    void SetSignature(const std::string& eightBytes) { m_Signature = eightBytes; }
    void SetVersion(uint32_t version) { m_Version = version; }
    void AddRawRecord(const std::string& nameField, uint32_t size, uint32_t offset);
    void SetTableTail(const std::string& bytes) { m_TableTail = bytes; }
    void SetListing(const std::string& xml)
    {
        m_Listing = xml;
        m_CustomListing = true;
    }

    std::string Build() const;
    // Streams file contents; false when a source cannot be read, the archive
    // would pass 4 GiB, or the output cannot be written.
    bool Save(const std::string& path) const;

    size_t EntryCount() const { return m_Files.size(); }

private:
    struct File
    {
        std::string name;
        std::string bytes;
        std::string diskPath;
        uint64_t size = 0;
    };
    struct Raw
    {
        std::string field;
        uint32_t size;
        uint32_t offset;
    };
    struct Directory
    {
        std::string name;
        std::vector<std::string> files;
    };

    std::string Header(uint64_t& contentStart) const;
    std::string ListingXml() const;

    std::vector<File> m_Files;
    std::vector<Raw> m_Raw;
    std::vector<Directory> m_Directories;
    std::string m_Signature = std::string(QOR::kPackSignature, sizeof(QOR::kPackSignature));
    uint32_t m_Version = QOR::kPackVersion;
    std::string m_TableTail;
    std::string m_Listing;
    bool m_CustomListing = false;
};
} // namespace qorpack
