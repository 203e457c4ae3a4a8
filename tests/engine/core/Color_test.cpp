/*
 * Checks two colour types that share a text format and a packed form of alpha, red, green and blue
 * from the top byte down. Color keeps one byte per channel, whereas FloatColor keeps floats and
 * reduces them only when packing. Both parse four numbers separated by blanks and leave their
 * value alone when the count is wrong.
 */
#include "QOR/core/Color.h"
#include "QOR/core/FloatColor.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
using QOR::Color;
using QOR::FloatColor;

TEST(Color, ParsesFourNumbersAsAlphaRedGreenBlue)
{
    struct Case
    {
        const char* text;
        uint32_t packed;
    };
    const Case cases[] = {
        {"255 128 0 0", 0xFF800000},                            // opaque dark red
        {"0 255 255 255", 0x00FFFFFF},                          // transparent white
        {"  1   2 3 4  ", 0x01020304},                          // runs of blanks are harmless
        {"300 0 0 0", 0x2C000000},                              // low 8 bits: 300 stores 44
        {"-1 0 0 0", 0xFF000000},      {"x 7 7 7", 0x00070707}, // not a number reads as 0
    };
    for (const Case& c : cases)
    {
        Color color;
        color.Parse(c.text);
        EXPECT_EQ(color.GetPackedColor(), c.packed) << c.text;
        FloatColor fc;
        fc.Parse(c.text);
        // FloatColor stores the number unreduced: "300 0 0 0" leaves an alpha of 300 here, while
        // Color holds 44.
        EXPECT_EQ(fc.a, float(std::atoi(c.text))) << c.text;
    }
}

TEST(Color, WrongCountLogsAndKeepsTheColour)
{
    for (const char* text : {"1 2 3", "", "1 2 3 4 5"})
    {
        // The starting colour is unlike the default white, so a reset would be noticed as well as
        // a partial write.
        Color color(0x11223344u);
        testing::internal::CaptureStdout();
        color.Parse(text);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string("Info: Error: color must contain 4 elements! - ") + text + "\n");
        EXPECT_EQ(color.GetPackedColor(), 0x11223344u);

        FloatColor fc(1, 2, 3, 4);
        testing::internal::CaptureStdout();
        fc.Parse(text);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fc.GetPackedColor(), 0x01020304u);
    }
}

TEST(Color, PackedValueAndByteLayout)
{
    Color c(0x80FF0000u);
    EXPECT_EQ(c.GetA(), 128.0f);
    EXPECT_EQ(c.GetR(), 255.0f);
    EXPECT_EQ(c.GetG(), 0.0f);
    EXPECT_EQ(c.GetB(), 0.0f);
    uint32_t word = 0;
    // Blue lies at the lowest address and alpha at the highest, which is what makes the four bytes
    // read as the packed value.
    std::memcpy(&word, &c, 4);
    EXPECT_EQ(word, 0x80FF0000u); // read as one little-endian word
    EXPECT_EQ(Color().GetPackedColor(), 0xFFFFFFFFu);
}

TEST(Color, FloatChannelsKeepTheLowBitsOfTheTruncatedValue)
{
    struct Case
    {
        float in;
        float out;
    };
    // 256 is 0x100, whose low byte is 0, and -1 has a low byte of 0xFF, or 255. Fractions are cut
    // toward zero, so -0.5 gives 0. NaN and values far beyond the integer range also give 0.
    const Case cases[] = {{256.0f, 0.0f},        {-1.0f, 255.0f}, {10.9f, 10.0f}, {-0.5f, 0.0f},
                          {std::nanf(""), 0.0f}, {1e30f, 0.0f},   {-1e30f, 0.0f}};
    for (const Case& c : cases)
    {
        Color color;
        color.SetColor(255, c.in, 0, 0);
        EXPECT_EQ(color.GetR(), c.out) << c.in;
        color.SetB(c.in);
        EXPECT_EQ(color.GetB(), c.out) << c.in;
    }
}

TEST(FloatColor, PacksTruncatedChannelsInUnsignedArithmetic)
{
    EXPECT_EQ(FloatColor(255, 10.9f, 0, 0).GetPackedColor(), 0xFF0A0000u);
    EXPECT_EQ(FloatColor().GetPackedColor(), 0xFFFFFFFFu);
    // Unpacking takes one byte per channel: 0x80, 0x10, 0x20 and 0x30 become 128, 16, 32 and 48.
    FloatColor fromPacked(0x80102030u);
    EXPECT_EQ(fromPacked.a, 128.0f);
    EXPECT_EQ(fromPacked.r, 16.0f);
    EXPECT_EQ(fromPacked.g, 32.0f);
    EXPECT_EQ(fromPacked.b, 48.0f);
}

TEST(FloatColor, OutOfRangeChannelsGiveADefinedResult)
{
    // An alpha of 255 shifted into the top byte overflowed a signed int.
    EXPECT_EQ(FloatColor(256, 0, 0, 0).GetPackedColor(), 0x00000000u);
    // A NaN channel counts as 0 and does not disturb its neighbours, so the blue value of 1
    // survives.
    EXPECT_EQ(FloatColor(std::nanf(""), 0, 0, 1).GetPackedColor(), 0x00000001u);
    FloatColor(1e30f, -1e30f, 1e30f, -1e30f).GetPackedColor(); // must not trap under UBSan
}
} // namespace
