/*
 * Builds small BMP and JPEG files in memory, passes them to the D3DX texture loader on a recording
 * device, and compares the texels that come out. Bmp and Jpeg make the input; Load reads the image
 * header first, then creates a texture with the size and format the header gave, and copies its
 * texels. Damaged, compressed or oversized files must fail and leave no texture behind. The
 * orthographic projection matrix is checked on its own, without a device.
 */
#include "d3d9/RecordingDevice.h"
#include "d3d9/d3dx9.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <vector>

namespace
{
// Holds one reference to the Direct3D object and one to the device made from it, and releases the
// device first.
struct Device
{
    Device()
    {
        d3d = d3d9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params{};
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device);
    }
    ~Device()
    {
        device->Release();
        d3d->Release();
    }
    d3d9::RecordingDirect3D* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

// The file header and the 40-byte info header share one zeroed 54-byte block, so fields that are
// not set, such as the compression at offset 30, stay zero. Rows are appended as given: the caller
// pads them and puts them in file order. The declared size is independent of the row data, so a
// header can claim 70000 x 70000 over 64 bytes.
std::vector<uint8_t> Bmp(int width, int height, int bits, bool topDown, const std::vector<uint8_t>& rows,
                         const std::vector<uint8_t>& palette = {})
{
    std::vector<uint8_t> out(54 + palette.size());
    // BMP fields are little-endian: 62 is stored as the bytes 62, 0, 0, 0.
    auto put32 = [&](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    // The pixels follow the palette: two entries of 4 bytes put them at 54 + 8 = 62.
    put32(10, uint32_t(54 + palette.size()));
    put32(14, 40);
    put32(18, uint32_t(width));
    // A negative height marks rows stored top first; a height of 1 becomes -1, stored as
    // 0xFFFFFFFF.
    put32(22, uint32_t(topDown ? -height : height));
    out[26] = 1;
    out[28] = uint8_t(bits);
    put32(46, uint32_t(palette.size() / 4));
    if (!palette.empty())
        std::memcpy(out.data() + 54, palette.data(), palette.size());
    out.insert(out.end(), rows.begin(), rows.end());
    // The total size is known only once the rows are in.
    put32(2, uint32_t(out.size()));
    return out;
}

// Compresses a picture of one colour through libjpeg. The library allocates the output buffer, and
// the caller gets a copy of it.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so that is set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height)
    {
        // Every scanline is the same row; jpeg_write_scanlines advances next_scanline, which ends
        // the loop.
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress. jpeg_destroy_compress does not
    // free this buffer, hence the copy and the separate free.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// Returns an empty vector if either the header or the texture is refused. The caller's info is
// written only on success.
std::vector<uint8_t> Load(Device& d, const std::vector<uint8_t>& file, D3DXIMAGE_INFO* info = nullptr)
{
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO local{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &local)))
        return {};
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            d.device, file.data(), UINT(file.size()), local.Width, local.Height, local.MipLevels, 0,
            local.Format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        return {};
    if (info)
        *info = local;
    // Copied while the texture is still held, because the pointer leads into the texture's own
    // storage.
    std::vector<uint8_t> texels = *d3d9::TexturePixels(texture);
    texture->Release();
    return texels;
}

TEST(D3DX, BitmapsOfEachDepthAndOrientationBecomeOpaqueBgra)
{
    // Rows are padded to 4 bytes; bottom-up files store the last row first.
    const std::vector<uint8_t> bottomUp24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    // Rows of 32 bits need no padding. The fourth byte is 0 here, yet the texel must read 255.
    const std::vector<uint8_t> topDown32 = {1, 2, 3, 0, 4, 5, 6, 0};
    // Entries are blue, green, red and an unused byte. The indices 1, 0, 1 pick 40 50 60, then 10
    // 20 30, then 40 50 60; the row's fourth byte is padding.
    const std::vector<uint8_t> palette = {10, 20, 30, 0, 40, 50, 60, 0};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> texels;
    };
    const Case cases[] = {
        {"24-bit bottom-up",
         Bmp(2, 2, 24, false, bottomUp24),
         {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {"32-bit top-down", Bmp(2, 1, 32, true, topDown32), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"8-bit palette",
         Bmp(3, 1, 8, false, {1, 0, 1, 0}, palette),
         {40, 50, 60, 255, 10, 20, 30, 255, 40, 50, 60, 255}},
    };
    Device d;
    for (const Case& c : cases)
        EXPECT_EQ(Load(d, c.file), c.texels) << c.name;
}

TEST(D3DX, JpegDecodesThroughLibjpeg)
{
    Device d;
    D3DXIMAGE_INFO info{};
    std::vector<uint8_t> texels = Load(d, Jpeg(16, 8, 250, 10, 10), &info);
    ASSERT_EQ(texels.size(), 16u * 8u * 4u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    // Texels are in BGRA order, so index 2 is red and index 1 green. The margin of 4 allows for
    // lossy coding.
    EXPECT_NEAR(texels[2], 250, 4);
    EXPECT_NEAR(texels[1], 10, 4);
    EXPECT_EQ(texels[3], 255);
}

TEST(D3DX, DamagedOrOversizedImagesAreRefused)
{
    std::vector<uint8_t> jpeg = Jpeg(16, 16, 1, 2, 3);
    std::vector<uint8_t> bmp = Bmp(2, 2, 24, false, std::vector<uint8_t>(16, 1));
    std::vector<uint8_t> truncatedBmp(bmp.begin(), bmp.end() - 4);
    std::vector<uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + jpeg.size() / 3);
    // 9000 pixels of 3 bytes make exactly the 27000 bytes given, so only the width can cause the
    // refusal.
    std::vector<uint8_t> hugeBmp = Bmp(9000, 1, 24, false, std::vector<uint8_t>(27000, 0));
    // 70000 x 70000 x 4 overflows 32 bits; the header alone must refuse it.
    std::vector<uint8_t> overflowBmp = Bmp(70000, 70000, 32, false, std::vector<uint8_t>(64, 0));
    std::vector<uint8_t> compressedBmp = bmp;
    // Offset 30 is the compression field; 1 means run-length coding.
    compressedBmp[30] = 1;
    const std::vector<uint8_t>* files[] = {&truncatedBmp, &truncatedJpeg, &hugeBmp, &overflowBmp,
                                           &compressedBmp};
    Device d;
    for (const std::vector<uint8_t>* file : files)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(
            d.device, file->data(), UINT(file->size()), 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)));
        EXPECT_EQ(texture, nullptr);
    }
    // The BMP that the truncated and compressed files were made from must load, so their refusal
    // comes from the change made to each.
    EXPECT_FALSE(Load(d, bmp).empty());
}

TEST(D3DX, OrthoProjectionMapsTheWindowToClipSpace)
{
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, 1366, 768, 0, 1);
    // The right and bottom edges of a centred 1366 x 768 window: 683 * 2 / 1366 = 1 and -384 * 2 /
    // 768 = -1.
    float x = 683, y = -384;
    EXPECT_FLOAT_EQ(x * m.m[0][0] + m.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(y * m.m[1][1] + m.m[3][1], -1.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
}
} // namespace
