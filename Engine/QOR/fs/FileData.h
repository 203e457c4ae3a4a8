#pragma once
#include <cstdint>
#include <memory>

namespace QOR
{
// The result of a read; it owns the bytes, so it moves and never copies. When
// failed is set nothing was read: data is null, size 0.
struct FileData
{
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    bool failed = true;
};
} // namespace QOR
