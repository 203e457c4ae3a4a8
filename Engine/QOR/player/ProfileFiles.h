#pragma once
#include "QOR/player/CSaveFileIO.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QOR
{
// A profile is a pair: the ".dat" document and its ".size" record (4 bytes,
// little-endian, the ".dat" length). Both are written beside their final
// names as "<name>.tmp", synced, then renamed ".dat" first and ".size"
// second. The ".dat" rename is the commit point: before it the old pair is
// untouched, after it the ".size.tmp" left behind completes the new pair and
// RecoverProfileFiles puts it in place at the next start.

std::wstring SizeRecordPath(const std::wstring& datPath);
std::wstring TempPathOf(const std::wstring& path);

std::string EncodeSizeRecord(uint32_t size);
// Only a record of exactly 4 bytes is one.
std::optional<uint32_t> DecodeSizeRecord(const std::string& bytes);

// Writes a temporary file, syncs it and renames it over `path`. On any
// failure the temporary file is removed, `path` is left as it was, and false
// comes back.
bool WriteFileSafely(CSaveFileIO& io, const std::wstring& path, const std::string& bytes);

// Writes the ".dat" text and its ".size" record as one change. False when
// either could not be written; the old pair then still loads, unless the
// failure came after the commit point, in which case the new pair loads.
bool WriteProfileFiles(CSaveFileIO& io, const std::wstring& datPath, const std::string& text);

// Finishes a pair whose save was cut off after both temporary files were
// complete, and removes temporary files of a save that never got that far.
void RecoverProfileFiles(CSaveFileIO& io, const std::wstring& datPath);

// Removes the ".dat" of a slot that holds no profile, with any temporary file
// of it; the ".size" record stays.
void RemoveProfileFile(CSaveFileIO& io, const std::wstring& datPath);
} // namespace QOR
