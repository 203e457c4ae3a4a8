/*
 * Checks the number generator behind rand and the ranges that CRandom draws from it. Tests that
 * rely on a spread of values seed the generator first, so their outcome is the same on each run.
 */
#include "QOR/core/CRandom.h"

#include <cstdlib>
#include <stdlib.h>

#include <gtest/gtest.h>

namespace
{
TEST(Rand, IsTheClassicGeneratorWithItsRange)
{
    // state * 214013 + 2531011, (state >> 16) & 0x7FFF, from seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    // From seed 1 the first state is 214013 + 2531011 = 2745024, and shifted right by 16 bits that
    // gives 41.
    std::srand(1);
    for (int v : expected)
        EXPECT_EQ(std::rand(), v);
    ::srand(1);
    for (int v : expected)
        EXPECT_EQ(::rand(), v);
    ::srand(12345);
    int low = 32767, high = 0;
    // With 32768 possible results, 200000 draws give about six per value, enough to meet both
    // ends.
    for (int i = 0; i < 200000; ++i)
    {
        int v = std::rand();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
}

TEST(CRandom, RandIWithMaxEqualToMinReturnsMin)
{
    QOR::CRandom r;
    for (int v : {0, 7, -3, 2147483647})
        EXPECT_EQ(r.RandI(v, v), v);
}

TEST(CRandom, RandomRangesHoldTheirEnds)
{
    QOR::CRandom r;
    std::srand(99);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i)
    {
        int v = r.RandI(3, 8);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 8);
        sawMin |= v == 3;
        float f = r.RandF(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // Reversed bounds: min plus a remainder below min - max.
    for (int i = 0; i < 200; ++i)
    {
        // Here min - max is 6, so the remainder is 0 to 5 and the result 10 to 15.
        int v = r.RandI(10, 4);
        EXPECT_GE(v, 10);
        EXPECT_LT(v, 16);
    }
    // The widest range must not overflow.
    r.RandI(-2147483647 - 1, 2147483647);
}

TEST(CRandom, RandBGivesBoth)
{
    QOR::CRandom r;
    std::srand(5);
    int trues = 0;
    for (int i = 0; i < 1000; ++i)
        trues += r.RandB() ? 1 : 0;
    EXPECT_GT(trues, 400);
    EXPECT_LT(trues, 600);
}
} // namespace
