/*
 * Checks reads, seeks and the reported position of a Theora data source that serves a byte array
 * from memory.
 */
#include "QOR/video/TheoraMemoryDataSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using QOR::TheoraMemoryDataSource;

namespace
{
// Copies the text without its closing NUL, so the caller passes the length itself: 10 for
// "abcdefghij".
std::unique_ptr<uint8_t[]> Bytes(const char* text)
{
    const size_t n = std::strlen(text);
    auto data = std::make_unique<uint8_t[]>(n);
    std::memcpy(data.get(), text, n);
    return data;
}
} // namespace

TEST(TheoraMemoryDataSource, ReadsAreCutAtTheEnd)
{
    TheoraMemoryDataSource source(Bytes("abcdefghij"), 10);
    EXPECT_EQ(source.size(), 10u);
    EXPECT_EQ(source.repr(), "");
    char buffer[16] = {};
    const struct
    {
        unsigned long seekTo;
        int ask;
        int got;
        const char* text;
        unsigned long after;
    } cases[] = {
        {0, 4, 4, "abcd", 4}, {8, 4, 2, "ij", 10}, {10, 4, 0, "", 10},
        {99, 4, 0, "", 10},   {3, 0, 0, "", 3},    {9, -5, 0, "", 9},
    };
    // Seeking to 8 and asking for 4 gives 2 bytes, "ij", and ends at 10. A seek to 99 ends at 10,
    // and a count of -5 leaves the position at 9.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seekTo);
        source.seek(c.seekTo);
        // Clears the previous case's bytes and ends the text for EXPECT_STREQ.
        std::memset(buffer, 0, sizeof buffer);
        EXPECT_EQ(source.read(buffer, c.ask), c.got);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(source.tell(), c.after);
    }
}

TEST(TheoraMemoryDataSource, EmptySourceReadsNothing)
{
    TheoraMemoryDataSource source(nullptr, 0);
    char buffer[4];
    EXPECT_EQ(source.read(buffer, 4), 0);
    EXPECT_EQ(source.size(), 0u);
}
