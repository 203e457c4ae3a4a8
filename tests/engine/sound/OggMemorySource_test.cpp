/*
 * Checks the seek, tell and read callbacks that present a block of memory as a file. The tests use
 * 100 bytes whose values equal their offsets, so a byte that was read shows where it came from.
 * All three callbacks share the position kept in the source.
 */
#include "QOR/sound/OggMemorySource.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using namespace QOR;

namespace
{
struct SeekCase
{
    // startAt is the position before the seek, and tell the one expected after it, even when the
    // seek fails.
    const char* name;
    long startAt;
    ogg_int64_t offset;
    int origin;
    int result;
    long tell;
};

class OggMemorySourceTest : public ::testing::Test
{
protected:
    std::vector<unsigned char> bytes = std::vector<unsigned char>(100);
    OggMemorySource source;
    void SetUp() override
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i);
        source.Reset(bytes.data(), bytes.size());
    }
};
} // namespace

TEST_F(OggMemorySourceTest, SeekMovesLikeFseekAndClampsOutsideTheData)
{
    // A seek out of range returns -1 but still moves to the nearer end: 30 - 31 lands on 0, and 50
    // + INT64_MAX on 100 without wrapping. An unknown origin leaves the position alone.
    const SeekCase cases[] = {
        {"set", 0, 40, SEEK_SET, 0, 40},
        {"set to the end", 0, 100, SEEK_SET, 0, 100},
        {"set past the end", 10, 101, SEEK_SET, -1, 100},
        {"set before the start", 10, -1, SEEK_SET, -1, 0},
        {"forward from here", 30, 5, SEEK_CUR, 0, 35},
        {"back from here", 30, -30, SEEK_CUR, 0, 0},
        {"back past the start", 30, -31, SEEK_CUR, -1, 0},
        {"end", 0, 0, SEEK_END, 0, 100},
        {"back from the end (the fopen sign)", 0, -10, SEEK_END, 0, 90},
        {"past the end from the end", 0, 1, SEEK_END, -1, 100},
        {"before the start from the end", 0, -101, SEEK_END, -1, 0},
        {"an offset that overflows", 50, INT64_MAX, SEEK_CUR, -1, 100},
        {"unknown origin", 20, 0, 7, -1, 20},
    };
    for (const SeekCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        source.position = source.start + c.startAt;
        EXPECT_EQ(OggMemorySeek(&source, c.offset, c.origin), c.result);
        EXPECT_EQ(OggMemoryTell(&source), c.tell);
    }
}

TEST_F(OggMemorySourceTest, ReadStopsAtTheEnd)
{
    unsigned char out[64] = {};
    OggMemorySeek(&source, 80, SEEK_SET);
    EXPECT_EQ(OggMemoryRead(out, 1, sizeof out, &source), 20u);
    EXPECT_EQ(out[0], 80);
    EXPECT_EQ(out[19], 99);
    EXPECT_EQ(OggMemoryTell(&source), 100);
    EXPECT_EQ(OggMemoryRead(out, 1, sizeof out, &source), 0u);
    // size x count that overflows is the rest of the data, not a wrapped small number
    OggMemorySeek(&source, 90, SEEK_SET);
    // The result counts bytes, not items as fread would: 100 - 90 = 10.
    EXPECT_EQ(OggMemoryRead(out, SIZE_MAX, 2, &source), 10u);
}
