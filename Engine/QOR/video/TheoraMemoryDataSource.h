#pragma once
#include "theora/TheoraDataSource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QOR
{
// A whole video file held in memory for the video-clip library. The source
// owns the bytes; once its clip exists it is read only
// from the library's decoding thread, and nothing writes it after
// construction.
class TheoraMemoryDataSource : public TheoraDataSource
{
public:
    // size bytes of data; null with size 0 is an empty source.
    TheoraMemoryDataSource(std::unique_ptr<uint8_t[]> data, int size);
    ~TheoraMemoryDataSource() override;
    TheoraMemoryDataSource(const TheoraMemoryDataSource&) = delete;
    TheoraMemoryDataSource& operator=(const TheoraMemoryDataSource&) = delete;

    int read(void* output, int nBytes) override;
    std::string repr() override;
    // Positions past the end are kept at the end.
    void seek(unsigned long byteIndex) override;
    unsigned long size() override;
    unsigned long tell() override;

private:
    int m_Size;
    int m_Position = 0;
    std::unique_ptr<uint8_t[]> m_Data;
};
} // namespace QOR
