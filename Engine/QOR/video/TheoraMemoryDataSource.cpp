/*
 * Serves a file held in memory through the library's read, seek and tell calls, all sharing one
 * position that stays between 0 and the size.
 */
#include "QOR/video/TheoraMemoryDataSource.h"

#include <cstring>

namespace QOR
{
// m_Size is declared before m_Data, so data is tested before it is moved from.
TheoraMemoryDataSource::TheoraMemoryDataSource(std::unique_ptr<uint8_t[]> data, int size)
    : m_Size(data && size > 0 ? size : 0), m_Data(std::move(data))
{
}

TheoraMemoryDataSource::~TheoraMemoryDataSource() = default;

int TheoraMemoryDataSource::read(void* output, int nBytes)
{
    int n = nBytes;
    // With 10 bytes left, a request for 64 yields 10 and the next one 0.
    if (n > m_Size - m_Position)
        n = m_Size - m_Position;
    if (n <= 0)
        return 0;
    std::memcpy(output, m_Data.get() + m_Position, static_cast<size_t>(n));
    m_Position += n;
    return n;
}

std::string TheoraMemoryDataSource::repr()
{
    return "";
}

void TheoraMemoryDataSource::seek(unsigned long byteIndex)
{
    m_Position = byteIndex > static_cast<unsigned long>(m_Size) ? m_Size : static_cast<int>(byteIndex);
}

unsigned long TheoraMemoryDataSource::size()
{
    return static_cast<unsigned long>(m_Size);
}

unsigned long TheoraMemoryDataSource::tell()
{
    return static_cast<unsigned long>(m_Position);
}
} // namespace QOR
