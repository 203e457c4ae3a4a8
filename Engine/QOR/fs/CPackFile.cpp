/*
 * Reads the pack archive's record table and XML listing into maps at Open, and fetches file
 * contents only when asked. Open checks the header, parses into local maps and swaps them in at
 * the end, so a rejected file leaves the current archive in use. ReadEntry then finds a name in
 * the table and reads its bytes through the shared handle under m_ReadMutex. Names are matched
 * exactly, with file names turned to forward slashes while parsing.
 */
#include "QOR/fs/CPackFile.h"

#include "QOR/core/Log.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace QOR
{
namespace
{
uint32_t ReadU32(const uint8_t* p)
{
    // Builds the number byte by byte, so neither alignment nor the machine's byte order matters:
    // 10 01 00 00 gives 0x110, or 272.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool ReadU32(FILE* file, uint32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = ReadU32(bytes);
    return true;
}

// Reads up to length bytes, never more than the file still holds.
std::vector<uint8_t> ReadBlock(FILE* file, uint32_t length, uint64_t remaining)
{
    // The length comes from the file, so it is capped by what remains; a damaged value cannot ask
    // for a huge buffer.
    std::vector<uint8_t> block((size_t)std::min<uint64_t>(length, remaining));
    size_t got = block.empty() ? 0 : std::fread(block.data(), 1, block.size(), file);
    block.resize(got);
    return block;
}

std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}
} // namespace

CPackFile::~CPackFile()
{
    Close();
}

void CPackFile::Close()
{
    // Waits for a running ReadEntry, so the handle is not closed in the middle of a read.
    std::lock_guard<std::mutex> lock(m_ReadMutex);
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
    m_Open = false;
    m_FileSize = 0;
    m_Entries.clear();
    m_Directories.clear();
}

bool CPackFile::Open(FILE* file)
{
    if (!file)
        return false;

    uint64_t fileSize = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        long end = std::ftell(file);
        fileSize = end > 0 ? (uint64_t)end : 0;
    }
    std::rewind(file);

    char signature[9] = {};
    // The ninth byte of the buffer stays zero and ends the string for strstr.
    if (std::fread(signature, 1, 8, file) != 8 || !std::strstr(signature, "QORPACK"))
    {
        std::fclose(file);
        LogInfo("This is dont QOR Game Pack!");
        return false;
    }
    uint32_t version = 0;
    if (!ReadU32(file, version) || version != kPackVersion)
    {
        std::fclose(file);
        LogInfo("Pack version isn't 1!");
        return false;
    }

    // A truncated table or listing yields what is present; entries pointing
    // past the end are refused when read.
    std::map<std::string, Entry> entries;
    std::map<std::string, std::vector<std::string>> directories;
    uint32_t tableLength = 0;
    if (ReadU32(file, tableLength))
    {
        uint64_t remaining = fileSize > kPackHeaderSize ? fileSize - kPackHeaderSize : 0;
        ReadTable(ReadBlock(file, tableLength, remaining), entries);
        uint32_t listingLength = 0;
        // The listing's place follows from the declared table length. A table of 528 bytes puts
        // the listing size at 16 + 528 = 544 and the XML at 548. The sum is 64-bit, so a large
        // length cannot wrap round and pass the check below.
        uint64_t listingStart = kPackHeaderSize + (uint64_t)tableLength;
        if (listingStart + 4 <= fileSize && std::fseek(file, (long)listingStart, SEEK_SET) == 0 &&
            ReadU32(file, listingLength))
            ReadListing(ReadBlock(file, listingLength, fileSize - listingStart - 4), directories);
    }

    // Close locks the same non-recursive mutex, so it must finish before the lock is taken here.
    Close();
    std::lock_guard<std::mutex> lock(m_ReadMutex);
    m_Entries = std::move(entries);
    m_Directories = std::move(directories);
    m_File = file;
    m_FileSize = fileSize;
    m_Open = true;
    return true;
}

void CPackFile::ReadTable(const std::vector<uint8_t>& table, std::map<std::string, Entry>& entries)
{
    // A trailing partial record is ignored.
    for (size_t at = 0; at + kRecordSize <= table.size(); at += kRecordSize)
    {
        const uint8_t* record = table.data() + at;
        // A name field without a terminating zero skips that record alone; fixed-size records keep
        // the following ones aligned.
        const void* zero = std::memchr(record, 0, kNameSize);
        if (!zero)
            continue;
        size_t textLength = (size_t)(static_cast<const uint8_t*>(zero) - record);
        // The stored text carries one extra character after the name.
        if (textLength < 2)
            continue;
        // "data\a.png~" has 11 characters and becomes "data/a.png" with 10.
        std::string name = Slashes(std::string(reinterpret_cast<const char*>(record), textLength - 1));
        // The size is stored before the offset. If a name occurs twice, the later record wins.
        entries[name] = Entry{ReadU32(record + kNameSize), ReadU32(record + kNameSize + 4)};
    }
}

void CPackFile::ReadListing(const std::vector<uint8_t>& listing,
                            std::map<std::string, std::vector<std::string>>& directories)
{
    if (listing.empty())
        return;
    pugi::xml_document doc;
    if (!doc.load_buffer(listing.data(), listing.size()))
        return;
    for (pugi::xml_node directory : doc.document_element().children("directory"))
    {
        std::vector<std::string> files;
        // The files hang under the first child element, whatever it is called; text and comments
        // before it are passed over. Without such an element the list stays empty.
        pugi::xml_node holder = directory.first_child();
        while (holder && holder.type() != pugi::node_element)
            holder = holder.next_sibling();
        for (pugi::xml_node file : holder.children("file"))
            files.push_back(Slashes(file.attribute("name").as_string()));
        // The directory name is kept as written, with no slash conversion, and a repeated name
        // replaces the earlier list.
        directories[directory.attribute("name").as_string()] = std::move(files);
    }
}

FileData CPackFile::ReadEntry(const std::string& name)
{
    FileData result;
    // Seek and read share one file position, so the lock has to cover both.
    std::lock_guard<std::mutex> lock(m_ReadMutex);
    if (!m_Open)
        return result;
    auto it = m_Entries.find(name);
    if (it == m_Entries.end())
        return result;
    const Entry& entry = it->second;
    // Added in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and pass.
    if ((uint64_t)entry.offset + entry.size > m_FileSize)
        return result;
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(entry.size ? entry.size : 1);
    if (std::fseek(m_File, (long)entry.offset, SEEK_SET) != 0 ||
        std::fread(bytes.get(), 1, entry.size, m_File) != entry.size)
        return result;
    result.data = std::move(bytes);
    result.size = entry.size;
    result.failed = false;
    return result;
}

// Takes no lock, so Open and Close must not run at the same time as this call.
std::vector<std::string> CPackFile::GetDirectoryList(const std::string& name) const
{
    auto it = m_Directories.find(name);
    return it == m_Directories.end() ? std::vector<std::string>() : it->second;
}
} // namespace QOR
