#pragma once
#include <cstdint>

namespace QOR
{
// The result of a read. The caller owns data (allocated with new[]) and frees
// it with delete[]. When failed is set nothing was read: data is null, size 0.
struct FileData
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    bool failed = true;
};
} // namespace QOR
