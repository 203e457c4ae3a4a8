#include "QOR/player/ProfileFiles.h"

namespace QOR
{
namespace
{
// Leaves a complete, synced file at `path`; on failure nothing (not even a
// partial file) is left there.
bool WriteSyncedFile(CSaveFileIO& io, const std::wstring& path, const std::string& bytes)
{
    FILE* file = io.Open(path, L"wb");
    if (!file)
        return false;
    bool ok = io.Write(file, bytes.data(), bytes.size()) == bytes.size();
    ok = ok && io.Commit(file);
    ok = io.Close(file) && ok;
    if (!ok)
        io.Remove(path);
    return ok;
}

std::optional<uint32_t> ReadSizeRecord(CSaveFileIO& io, const std::wstring& path)
{
    std::string bytes;
    if (!ReadWholeFile(io, path, bytes))
        return std::nullopt;
    return DecodeSizeRecord(bytes);
}

std::optional<size_t> FileLength(CSaveFileIO& io, const std::wstring& path)
{
    std::string bytes;
    if (!ReadWholeFile(io, path, bytes))
        return std::nullopt;
    return bytes.size();
}
} // namespace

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
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((size >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<uint32_t> DecodeSizeRecord(const std::string& bytes)
{
    if (bytes.size() != 4)
        return std::nullopt;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return size;
}

bool WriteFileSafely(CSaveFileIO& io, const std::wstring& path, const std::string& bytes)
{
    std::wstring temp = TempPathOf(path);
    if (!WriteSyncedFile(io, temp, bytes))
        return false;
    if (io.Replace(temp, path))
        return true;
    io.Remove(temp);
    return false;
}

bool WriteProfileFiles(CSaveFileIO& io, const std::wstring& datPath, const std::string& text)
{
    if (text.size() > UINT32_MAX)
        return false;
    std::wstring sizePath = SizeRecordPath(datPath);
    std::wstring datTemp = TempPathOf(datPath);
    std::wstring sizeTemp = TempPathOf(sizePath);
    if (!WriteSyncedFile(io, datTemp, text))
        return false;
    if (!WriteSyncedFile(io, sizeTemp, EncodeSizeRecord(uint32_t(text.size()))))
    {
        io.Remove(datTemp);
        return false;
    }
    // A rename may report failure after it happened (the folder sync failed);
    // only the temporary file still being there says it did not.
    if (!io.Replace(datTemp, datPath) && FileOpens(io, datTemp))
    {
        io.Remove(datTemp);
        io.Remove(sizeTemp);
        return false;
    }
    // Past the commit point: if this rename fails the temporary record stays
    // and completes the pair at the next start.
    return io.Replace(sizeTemp, sizePath);
}

void RecoverProfileFiles(CSaveFileIO& io, const std::wstring& datPath)
{
    std::wstring sizePath = SizeRecordPath(datPath);
    std::wstring datTemp = TempPathOf(datPath);
    std::wstring sizeTemp = TempPathOf(sizePath);
    std::optional<uint32_t> record = ReadSizeRecord(io, sizeTemp);
    if (record)
    {
        // The record is written only after the ".dat" temporary file is
        // complete and synced, so a matching length means a whole new pair.
        std::optional<size_t> tempLength = FileLength(io, datTemp);
        if (tempLength)
        {
            if (*tempLength == *record && (io.Replace(datTemp, datPath) || !FileOpens(io, datTemp)))
                io.Replace(sizeTemp, sizePath);
        }
        else
        {
            std::optional<size_t> length = FileLength(io, datPath);
            if (length && *length == *record)
                io.Replace(sizeTemp, sizePath);
        }
    }
    if (FileOpens(io, datTemp))
        io.Remove(datTemp);
    if (FileOpens(io, sizeTemp))
        io.Remove(sizeTemp);
}

void RemoveProfileFile(CSaveFileIO& io, const std::wstring& datPath)
{
    std::wstring datTemp = TempPathOf(datPath);
    std::wstring sizeTemp = TempPathOf(SizeRecordPath(datPath));
    if (FileOpens(io, datPath))
        io.Remove(datPath);
    if (FileOpens(io, datTemp))
        io.Remove(datTemp);
    if (FileOpens(io, sizeTemp))
        io.Remove(sizeTemp);
}
} // namespace QOR
