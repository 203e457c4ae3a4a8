/*
 * Encodes small pictures to PNG in memory and decodes them again, checking channel order, added
 * alpha, header-only reads, repeatable output, cut-off files and the limit on a side. A decode
 * that fails must also leave the width in the caller's image as it was.
 */
#include "png/PngCodec.h"

#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

using pngio::ChannelOrder;
using pngio::PngImage;
using pngio::PngSpec;

namespace
{
// Fields not set here keep the defaults of PngSpec.
PngSpec Spec(int w, int h, int type, std::vector<uint8_t> rows)
{
    PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = type;
    spec.rows = std::move(rows);
    return spec;
}

TEST(PngCodec, ChannelOrderAndOpaqueAlphaShapeTheDecodedPixels)
{
    // hasAlpha tells whether the file itself has alpha, not whether the decoded pixel does: an RGB
    // pixel decoded with opaqueAlpha becomes 1, 2, 3, 255 while hasAlpha stays false.
    struct Case
    {
        const char* name;
        PngSpec spec;
        ChannelOrder order;
        bool opaqueAlpha;
        bool hasAlpha;
        std::vector<uint8_t> pixel;
    };
    const Case cases[] = {
        {"rgb as bgr", Spec(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}), ChannelOrder::Bgr, false, false, {3, 2, 1}},
        {"rgb with alpha added",
         Spec(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}),
         ChannelOrder::Rgb,
         true,
         false,
         {1, 2, 3, 255}},
        {"rgba keeps its alpha",
         Spec(1, 1, PNG_COLOR_TYPE_RGBA, {1, 2, 3, 4}),
         ChannelOrder::Rgb,
         true,
         true,
         {1, 2, 3, 4}},
        {"grey spreads to every channel",
         Spec(1, 1, PNG_COLOR_TYPE_GRAY, {9}),
         ChannelOrder::Bgr,
         true,
         false,
         {9, 9, 9, 255}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> file = pngio::EncodePng(c.spec);
        PngImage image;
        ASSERT_TRUE(pngio::DecodePng(file.data(), file.size(), image, c.order, c.opaqueAlpha)) << c.name;
        EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.name;
        EXPECT_EQ(image.pixels, c.pixel) << c.name;

        // Reading only the header must give the same size and alpha flag as a full decode, but no
        // pixels.
        PngImage header;
        ASSERT_TRUE(pngio::ReadPngHeader(file.data(), file.size(), header)) << c.name;
        EXPECT_EQ(header.width, 1) << c.name;
        EXPECT_EQ(header.hasAlpha, c.hasAlpha) << c.name;
        EXPECT_TRUE(header.pixels.empty()) << c.name;
    }
}

TEST(PngCodec, EqualPicturesEncodeToEqualBytes)
{
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<uint8_t> a = pngio::EncodeRgbaPng(2, 1, rgba.data());
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, pngio::EncodeRgbaPng(2, 1, rgba.data()));
    // A zero side gives an empty result instead of a file.
    EXPECT_TRUE(pngio::EncodeRgbaPng(0, 1, rgba.data()).empty());
}

TEST(PngCodec, ReadPastTheEndIsAnErrorNotACrash)
{
    std::vector<uint8_t> rgba(16 * 16 * 4, 7);
    // Shortened below to 0, 7, 14 and so on bytes, so the cuts fall in the signature, the chunk
    // headers and the pixel data alike.
    std::vector<uint8_t> good = pngio::EncodeRgbaPng(16, 16, rgba.data());
    // The pixels end before the final 12-byte chunk, which is never read.
    for (size_t cut = 0; cut < good.size() - 12; cut += 7)
    {
        PngImage image;
        // A value no decode would produce, so any write to the image by a failed call shows.
        image.width = -1;
        EXPECT_FALSE(pngio::DecodePng(good.data(), cut, image)) << cut;
        EXPECT_EQ(image.width, -1);
    }
}

TEST(PngCodec, SidesUpToTheTextureLimitDecode)
{
    for (int width : {8191, 8192, 8193})
    {
        // One row high, so the width alone decides. The pixel values do not matter, so no rows are
        // given.
        std::vector<uint8_t> file = pngio::EncodePng(Spec(width, 1, PNG_COLOR_TYPE_RGBA, {}));
        PngImage image;
        EXPECT_EQ(pngio::DecodePng(file.data(), file.size(), image), width <= pngio::kMaxImageSide) << width;
    }
}
} // namespace
