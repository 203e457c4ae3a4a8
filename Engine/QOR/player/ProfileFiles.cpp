/*
 * Builds the names and bytes that go with a profile file, and writes files so that a failure
 * leaves the old content in place: the bytes go to a temporary name, are synced, and only then
 * replace the target.
 */
#include "QOR/player/ProfileFiles.h"

namespace QOR
{
std::wstring SizeRecordPath(const std::wstring& datPath)
{
    return datPath + L".size";
}

std::wstring TempPathOf(const std::wstring& path)
{
    return path + L".tmp";
}

std::string EncodeSizeRecord(uint32_t size)
{
    std::string bytes(4, '\0');
    // Lowest byte first whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((size >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<uint32_t> DecodeSizeRecord(const std::string& bytes)
{
    if (bytes.size() != 4)
        return std::nullopt;
    uint32_t size = 0;
    // Through uint8_t first: a signed char of 0xF0 would fill the higher bytes with ones.
    for (int i = 0; i < 4; ++i)
        size |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return size;
}

bool WriteSyncedFile(CSaveFileIO& io, const std::wstring& path, const std::string& bytes)
{
    FILE* file = io.Open(path, L"wb");
    if (!file)
        return false;
    bool ok = io.Write(file, bytes.data(), bytes.size()) == bytes.size();
    ok = ok && io.Commit(file);
    // Close runs even after a failed write or commit, so the handle is not leaked; its own failure
    // still makes the result false.
    ok = io.Close(file) && ok;
    if (!ok)
        io.Remove(path);
    return ok;
}

bool WriteFileSafely(CSaveFileIO& io, const std::wstring& path, const std::string& bytes)
{
    std::wstring temp = TempPathOf(path);
    if (!WriteSyncedFile(io, temp, bytes))
        return false;
    // Only the temporary file still being there says the rename did not happen.
    if (io.Replace(temp, path) || !io.Exists(temp))
        return true;
    io.Remove(temp);
    return false;
}

bool RemoveIfPresent(CSaveFileIO& io, const std::wstring& path)
{
    return !io.Exists(path) || io.Remove(path) || !io.Exists(path);
}
} // namespace QOR
