/*
 * Feeds images built in memory to the texture manager and checks the resulting BGRA bytes, the
 * size and what happens to the record on failure. The path passed along is only a name whose
 * extension picks the decoder: ".png" goes to the manager's own, the other extensions used here to
 * D3DX. The remaining tests look at the generated placeholder and at the alpha masks read back
 * from a texture. A texture that was loaded has to be released while the harness still lives.
 */
#include "support/RenderHarness.h"

#include <gtest/gtest.h>

#include <png.h>

using qortest::MakePng;
using qortest::PngSpec;
using qortest::RenderHarness;

namespace
{
// An empty result means that there are no pixels, so comparisons fail cleanly for a record without
// a texture.
std::vector<uint8_t> Texels(const QOR::Texture& t)
{
    const std::vector<uint8_t>* pixels = d3d9::TexturePixels(t.texture);
    return pixels ? *pixels : std::vector<uint8_t>();
}

// The rows are raw samples in file order, top row first. Palette, transparency and interlacing are
// set on the result by the tests that need them.
PngSpec Spec(int w, int h, int type, int depth, std::vector<uint8_t> rows)
{
    PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = type;
    spec.bitDepth = depth;
    spec.rows = std::move(rows);
    return spec;
}

// The own decoder accepts a PNG only if it carries transparency in some form: an alpha channel, a
// colour key or palette alpha. Opaque RGB and grey images are refused.
TEST(CTextureManager, PngColourTypesBecomeBgraOrAreRejected)
{
    PngSpec rgbWithKey = Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 1, 2, 3});
    // For RGB the key is three 16-bit big-endian values, here 1, 2 and 3, equal to the second
    // pixel.
    rgbWithKey.trns = {0, 1, 0, 2, 0, 3}; // the second pixel is transparent
    PngSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    // Entry 0 is red and entry 1 blue; the transparency list below gives them alpha 255 and 0.
    palette.palette = {255, 0, 0, 0, 0, 255};
    palette.trns = {255, 0};
    PngSpec interlaced =
        Spec(2, 2, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Only the storage order in the file changes. The texels must come out in normal row order.
    interlaced.interlaced = true;
    struct Case
    {
        const char* name;
        PngSpec spec;
        bool loads;
        std::vector<uint8_t> texels;
    };
    // Grey is repeated in all three colours, so 90 with alpha 40 becomes 90, 90, 90, 40. Samples
    // of 16 bits keep their high byte: 0x1234 gives 0x12, and the pixel becomes 0x9A, 0x56, 0x12,
    // 0xDE. A matched colour key keeps its colour and gets alpha 0.
    const Case cases[] = {
        {"rgba",
         Spec(2, 2, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128}),
         true,
         {0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128}},
        {"rgb without transparency", Spec(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}), false, {}},
        {"grey without transparency", Spec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {7}), false, {}},
        {"rgb with a transparency key", rgbWithKey, true, {30, 20, 10, 255, 3, 2, 1, 0}},
        {"palette with transparency", palette, true, {0, 0, 255, 255, 255, 0, 0, 0}},
        {"grey and alpha", Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 40}), true, {90, 90, 90, 40}},
        {"16-bit rgba",
         Spec(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
         true,
         {0x9A, 0x56, 0x12, 0xDE}},
        {"interlaced", interlaced, true, {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
    };
    RenderHarness h(false);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> file = MakePng(c.spec);
        // An empty file would be refused too and would let the rejected cases pass for the wrong
        // reason.
        ASSERT_FALSE(file.empty()) << c.name;
        QOR::Texture t;
        EXPECT_EQ(h.textures.CreateTextureFromMemory("a/b.png", file.data(), file.size(), t), c.loads)
            << c.name;
        if (!c.loads)
        {
            EXPECT_EQ(t.texture, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(t.size, QOR::Vector(float(c.spec.width), float(c.spec.height), 0)) << c.name;
        EXPECT_EQ(Texels(t), c.texels) << c.name;
        h.textures.ReleaseTexture(t);
    }
}

// A failed load must neither release nor overwrite what the record already holds, so a caller can
// go on using the earlier texture.
TEST(CTextureManager, DamagedImagesFailAndLeaveTheRecordAsItWas)
{
    std::vector<uint8_t> good = qortest::MakeSolidPng(4, 4, 1, 2, 3, 4);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    // The first 8 bytes are just the PNG signature, with no chunk after it.
    std::vector<uint8_t> header(good.begin(), good.begin() + 8);
    std::vector<uint8_t> junk(64, 0x5A);
    std::vector<uint8_t> empty;
    // A header claiming 20000 x 20000 pixels.
    std::vector<uint8_t> huge = qortest::MakeSolidPng(1, 1, 0, 0, 0, 255);
    // The header chunk holds the width in bytes 16 to 19 and the height in bytes 20 to 23, high
    // byte first. 0x4E20 is 20000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4E, huge[23] = 0x20;

    RenderHarness h(false);
    QOR::Texture t;
    ASSERT_TRUE(h.textures.CreateTextureFromMemory("x.png", good.data(), good.size(), t));
    // Copies the record and not the texture, so the checks below can tell whether the pointer was
    // exchanged.
    QOR::Texture before = t;
    const std::vector<uint8_t>* inputs[] = {&truncated, &header, &junk, &empty, &huge};
    for (const std::vector<uint8_t>* input : inputs)
    {
        for (const char* path : {"x.png", "x.jpg", "x.bmp"})
        {
            // Captured anew for each attempt, so the output compared is that of one call.
            testing::internal::CaptureStdout();
            EXPECT_FALSE(h.textures.CreateTextureFromMemory(path, input->data(), input->size(), t)) << path;
            std::string out = testing::internal::GetCapturedStdout();
            // Only the D3DX path reports the failure.
            EXPECT_EQ(out, std::string(path) == "x.png" ? "" : "Info: Failed to load texture from memory!\n");
            EXPECT_EQ(t.texture, before.texture);
            EXPECT_EQ(t.size, before.size);
        }
    }
    h.textures.ReleaseTexture(t);
}

// The comparison of the extension is case-sensitive: "p.PNG" goes to D3DX like a JPEG name would.
// D3DX in turn goes by the content, so PNG data loads under a ".jpg" name.
TEST(CTextureManager, OnlyALowerCasePngExtensionUsesOurDecoder)
{
    // An opaque RGB PNG is refused by our decoder, but D3DX takes it.
    std::vector<uint8_t> rgb = MakePng(Spec(1, 1, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7}));
    RenderHarness h(false);
    struct Case
    {
        const char* path;
        bool loads;
    };
    for (const Case& c : {Case{"p.png", false}, Case{"p.PNG", true}, Case{"p.jpg", true}})
    {
        QOR::Texture t;
        testing::internal::CaptureStdout();
        EXPECT_EQ(h.textures.CreateTextureFromMemory(c.path, rgb.data(), rgb.size(), t), c.loads) << c.path;
        testing::internal::GetCapturedStdout();
        if (c.loads)
        {
            // D3DX fills in alpha 255 for the opaque image, and 9, 8, 7 is stored as 7, 8, 9.
            EXPECT_EQ(Texels(t), (std::vector<uint8_t>{7, 8, 9, 255})) << c.path;
        }
        h.textures.ReleaseTexture(t);
    }
}

TEST(CTextureManager, PlaceholderShowsYellowBlueAndARedBar)
{
    RenderHarness h(false);
    const QOR::Texture& p = h.textures.GetPlaceholder();
    EXPECT_EQ(p.size, QOR::Vector(32, 32, 0));
    std::vector<uint8_t> texels = Texels(p);
    ASSERT_EQ(texels.size(), 32u * 32u * 4u);
    // A row takes 32 x 4 = 128 bytes, and row 0 is the top one. The copy lets a whole texel be
    // compared at once.
    auto at = [&](int row, int column)
    {
        const uint8_t* t = &texels[row * 128 + column * 4];
        return std::vector<uint8_t>{t[0], t[1], t[2], t[3]};
    };
    const std::vector<uint8_t> yellow{0, 255, 255, 255}, blue{255, 0, 0, 255}, red{0, 0, 255, 255};
    // The probes sit on both sides of the borders. Yellow ends with row 15 and blue starts at row
    // 16; in the last row red is found at columns 12 and 20 and blue at column 21.
    EXPECT_EQ(at(0, 0), yellow);
    EXPECT_EQ(at(15, 31), yellow);
    EXPECT_EQ(at(31, 0), blue);
    EXPECT_EQ(at(16, 31), blue);
    EXPECT_EQ(at(0, 16), red);
    EXPECT_EQ(at(31, 12), red);
    EXPECT_EQ(at(31, 20), red);
    EXPECT_EQ(at(0, 11), yellow);
    EXPECT_EQ(at(31, 21), blue);
}

// The four numbers are left, top, right and bottom, with the last two included, and the mask is
// indexed column first. Texels with alpha 200 give 1 and those with alpha 0 give 0.
TEST(CTextureManager, AlphaMaskReadsOnlyInsideTheTexture)
{
    // 4 x 4, alpha set on the diagonal only.
    std::vector<uint8_t> rows;
    // The diagonal makes a shifted row or column visible, since each row has its one set texel in
    // a different column.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rows.insert(rows.end(), {0, 0, 0, uint8_t(x == y ? 200 : 0)});
    std::vector<uint8_t> file = MakePng(Spec(4, 4, PNG_COLOR_TYPE_RGBA, 8, rows));
    RenderHarness h(false);
    QOR::Texture t;
    ASSERT_TRUE(h.textures.CreateTextureFromMemory("m.png", file.data(), file.size(), t));

    QOR::AlphaMask whole = h.textures.GetAlphaMask(t, 0, 0, 4, 4);
    // From 0 to 4 inclusive makes 5 columns and 5 rows, one more than the texture has. The extra
    // ones must read as 0.
    ASSERT_EQ(whole.size(), 5u);
    for (int x = 0; x < 5; ++x)
    {
        ASSERT_EQ(whole[x].size(), 5u);
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(whole[x][y], x == y && x < 4 ? 1 : 0) << x << "," << y;
    }

    // Partly outside: columns before 0 and past the width stay 0 instead of
    // reading the neighbouring row or past the pixels.
    QOR::AlphaMask shifted = h.textures.GetAlphaMask(t, -2, 0, 6, 4);
    // Columns -2 to 6 make 9 entries, and entry i stands for column i - 2. The texel at 0, 0 is
    // therefore found at shifted[2][0].
    ASSERT_EQ(shifted.size(), 9u);
    for (int i = 0; i < 9; ++i)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(shifted[i][y], i - 2 == y ? 1 : 0) << i << "," << y;

    QOR::AlphaMask region = h.textures.GetAlphaMask(t, 1, 1, 3, 3);
    ASSERT_EQ(region.size(), 3u);
    // Entry 0, 0 is texel 1, 1, so the diagonal stays on the diagonal of the smaller mask.
    EXPECT_EQ(region[0][0], 1);
    EXPECT_EQ(region[1][1], 1);
    EXPECT_EQ(region[0][1], 0);

    // A right edge left of the left edge, a bottom above the top, or a record without a texture
    // gives an empty mask, so callers have to check for that before indexing.
    EXPECT_TRUE(h.textures.GetAlphaMask(t, 3, 0, 1, 4).empty());
    EXPECT_TRUE(h.textures.GetAlphaMask(t, 0, 3, 4, 1).empty());
    EXPECT_TRUE(h.textures.GetAlphaMask(QOR::Texture(), 0, 0, 4, 4).empty());
    h.textures.ReleaseTexture(t);
}
} // namespace
