#pragma once
// The layout of a "game.pack" archive, shared by its reader (CPackFile) and
// its writer (the qorpack tool's PackWriter). Header-only, so the tool needs
// no engine library. All numbers are little-endian uint32.
//
//   signature   8 bytes, "QORPACK" and a zero
//   version     kPackVersion
//   table size  bytes of the record table that follows
//   records     one per file: name field, size, offset from the file's start
//   listing     its size, then the "<pack><directory ...>" XML
//   contents    the files' bytes
#include <cstddef>
#include <cstdint>

namespace QOR
{
constexpr char kPackSignature[8] = {'Q', 'O', 'R', 'P', 'A', 'C', 'K', '\0'};
constexpr uint32_t kPackVersion = 1;
// Signature, version and table size.
constexpr size_t kPackHeaderSize = 16;
// A record's name field holds the path with "\" separators, one extra
// character the reader drops, and a terminating zero.
constexpr size_t kPackNameSize = 256;
constexpr size_t kPackRecordSize = kPackNameSize + 8;
// The longest path a name field can carry.
constexpr size_t kPackMaxNameLength = kPackNameSize - 2;
// The character stored after every name.
constexpr char kPackNameSuffix = '~';
} // namespace QOR
