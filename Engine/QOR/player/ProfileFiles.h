#pragma once
#include "QOR/player/CSaveFileIO.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QOR
{
// A profile is a pair: the ".dat" document and its ".size" record (4 bytes,
// little-endian, the ".dat" length). Changes are written beside the final
// names as "<name>.tmp" first; CProfileSetFiles decides when they replace them.

// Anything larger is not a file the game wrote: it is treated as damaged
// rather than read whole.
constexpr size_t kMaxProfileFileSize = 1024 * 1024;

std::wstring SizeRecordPath(const std::wstring& datPath);
std::wstring TempPathOf(const std::wstring& path);

std::string EncodeSizeRecord(uint32_t size);
// Only a record of exactly 4 bytes is one.
std::optional<uint32_t> DecodeSizeRecord(const std::string& bytes);

// Leaves a complete, synced file at `path`; on failure nothing (not even a
// partial file) is left there.
bool WriteSyncedFile(CSaveFileIO& io, const std::wstring& path, const std::string& bytes);

// Writes a temporary file, syncs it and renames it over `path`. True once the
// rename happened, even when it reported a failure afterwards (the folder
// sync); otherwise the temporary file is removed and `path` is as it was.
bool WriteFileSafely(CSaveFileIO& io, const std::wstring& path, const std::string& bytes);

// Removes the file when it is there; true when nothing is left.
bool RemoveIfPresent(CSaveFileIO& io, const std::wstring& path);
} // namespace QOR
