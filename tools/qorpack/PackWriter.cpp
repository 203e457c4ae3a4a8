/*
 * Collects named contents, directory listings and raw records, then lays them out as one archive:
 * signature, version, table length, records, extra table bytes, listing length, listing and
 * finally the contents. Header works out every offset from the recorded sizes, so both Build,
 * which returns the archive in memory, and Save, which streams it to disk, must append the
 * contents in the order of m_Files.
 */
#include "PackWriter.h"

#include "QOR/core/XmlEscape.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qorpack
{
namespace
{
// Low byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += (char)((value >> (8 * i)) & 0xFF);
}

// Cutting or padding the name keeps every record the same length, which the table length in Header
// relies on.
std::string Record(const std::string& field, uint32_t size, uint32_t offset)
{
    std::string record = field.substr(0, QOR::kPackNameSize);
    record.resize(QOR::kPackNameSize, '\0');
    PutU32(record, size);
    PutU32(record, offset);
    return record;
}
} // namespace

bool PackWriter::AddFile(const std::string& name, const std::string& bytes)
{
    // The name field is padded with zero bytes, so a zero inside a name could not be told from the
    // padding.
    if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string::npos)
        return false;
    m_Files.push_back(File{name, bytes, std::string(), bytes.size()});
    return true;
}

bool PackWriter::AddFileFrom(const std::string& name, const std::string& diskPath)
{
    std::error_code error;
    // The size is fixed here, before anything is added, because the offsets are computed from it
    // without opening the file again.
    uintmax_t size = std::filesystem::file_size(diskPath, error);
    if (error || !AddFile(name, std::string()))
        return false;
    m_Files.back().diskPath = diskPath;
    m_Files.back().size = size;
    return true;
}

void PackWriter::AddDirectory(const std::string& name, const std::vector<std::string>& files)
{
    m_Directories.push_back(Directory{name, files});
}

bool PackWriter::AddFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    // The list doubles as a queue: subfolders found are appended and visited later, level by
    // level. It is walked by index because push_back may move the elements.
    std::vector<fs::path> folders{fs::path(folder)};
    for (size_t i = 0; i < folders.size(); ++i)
    {
        std::vector<fs::directory_entry> children;
        for (const fs::directory_entry& child : fs::directory_iterator(folders[i], error))
            children.push_back(child);
        if (error)
            return false;
        // Directory iteration has no specified order; sorting makes the entry order depend on the
        // names alone.
        std::sort(children.begin(), children.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b)
                  { return a.path().filename().string() < b.path().filename().string(); });
        // Below the folder "data", the file "data/ui/a.png" gets relative "ui" and the entry name
        // "ui/a.png"; the top folder itself comes out as "." and is listed as "".
        std::string relative = fs::relative(folders[i], folder).generic_string();
        if (relative == ".")
            relative.clear();
        std::vector<std::string> names;
        for (const fs::directory_entry& child : children)
        {
            std::string name = child.path().filename().string();
            names.push_back(name);
            if (child.is_directory())
                folders.push_back(child.path());
            else if (!AddFileFrom(relative.empty() ? name : relative + "/" + name, child.path().string()))
                return false;
        }
        AddDirectory(relative, names);
    }
    return true;
}

void PackWriter::AddRawRecord(const std::string& nameField, uint32_t size, uint32_t offset)
{
    m_Raw.push_back(Raw{nameField, size, offset});
}

std::string PackWriter::ListingXml() const
{
    // A custom listing is used verbatim, unescaped, and the recorded directories are then ignored.
    if (m_CustomListing)
        return m_Listing;
    std::string xml = "<pack>";
    for (const Directory& directory : m_Directories)
    {
        xml += "<directory name=\"" + QOR::EscapeXml(directory.name) + "\"><files>";
        for (const std::string& file : directory.files)
            xml += "<file name=\"" + QOR::EscapeXml(file) + "\"/>";
        xml += "</files></directory>";
    }
    return xml + "</pack>";
}

// Everything before the contents, which follow in the order files were added.
std::string PackWriter::Header(uint64_t& contentStart) const
{
    std::string listing = ListingXml();
    // The length counts raw records and the tail as well; the 4 added below is the listing's own
    // length field.
    uint64_t tableLength = (m_Files.size() + m_Raw.size()) * QOR::kPackRecordSize + m_TableTail.size();
    contentStart = QOR::kPackHeaderSize + tableLength + 4 + listing.size();

    std::string out = m_Signature.substr(0, 8);
    out.resize(8, '\0');
    PutU32(out, m_Version);
    PutU32(out, (uint32_t)tableLength);
    // Offsets count from the start of the archive: with contents starting at 1000, files of 10 and
    // 5 bytes get offsets 1000 and 1010.
    uint64_t offset = contentStart;
    for (const File& file : m_Files)
    {
        std::string stored = file.name;
        std::replace(stored.begin(), stored.end(), '/', '\\');
        out += Record(stored + QOR::kPackNameSuffix, (uint32_t)file.size, (uint32_t)offset);
        offset += file.size;
    }
    // Raw records carry their own size and offset, so they leave the running offset alone.
    for (const Raw& raw : m_Raw)
        out += Record(raw.field, raw.size, raw.offset);
    out += m_TableTail;
    PutU32(out, (uint32_t)listing.size());
    out += listing;
    return out;
}

std::string PackWriter::Build() const
{
    uint64_t contentStart = 0;
    std::string out = Header(contentStart);
    for (const File& file : m_Files)
    {
        if (file.diskPath.empty())
            out += file.bytes;
        else
        {
            std::ifstream in(file.diskPath, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            out += bytes;
        }
    }
    return out;
}

bool PackWriter::Save(const std::string& path) const
{
    uint64_t contentStart = 0;
    std::string header = Header(contentStart);
    uint64_t total = contentStart;
    for (const File& file : m_Files)
        total += file.size;
    // No offset or size exceeds the total, so this check keeps them all within 32 bits; it comes
    // before the output is opened, so an existing file is not truncated.
    if (total > UINT32_MAX)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(header.data(), (std::streamsize)header.size());
    std::vector<char> buffer(1 << 16);
    for (const File& file : m_Files)
    {
        if (file.diskPath.empty())
        {
            out.write(file.bytes.data(), (std::streamsize)file.bytes.size());
            continue;
        }
        std::ifstream in(file.diskPath, std::ios::binary);
        // Exactly the recorded size is copied, since later offsets depend on it: a source that has
        // grown is cut there, and one that has shrunk fails.
        uint64_t left = file.size;
        while (in && left > 0)
        {
            std::streamsize chunk = (std::streamsize)std::min<uint64_t>(left, buffer.size());
            in.read(buffer.data(), chunk);
            if (in.gcount() != chunk)
                return false;
            out.write(buffer.data(), chunk);
            left -= (uint64_t)chunk;
        }
        if (left > 0)
            return false;
    }
    // Flushing first lets a failed write of buffered data show in the returned stream state.
    out.flush();
    return (bool)out;
}
} // namespace qorpack
