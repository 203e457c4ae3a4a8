#pragma once
// The one PNG reader and writer of the project: the device layer's image
// reader, the engine's texture manager, the data tools and the test fixtures
// all go through it. Reading never ends the program: damaged, truncated or
// oversized data is refused and the output left untouched.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pngio
{
// Sides above this are refused (the devices' texture limit).
constexpr int kMaxImageSide = 8192;

// Palette, grey and transparency expanded, 16-bit channels stripped to 8.
struct PngImage
{
    int width = 0;
    int height = 0;
    int channels = 0;      // 3, or 4 with alpha (from the file, or added opaque)
    bool hasAlpha = false; // the file itself carries alpha (a channel or tRNS)
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels; // rows back to back, top first
};

enum class ChannelOrder
{
    Bgr, // blue, green, red (, alpha): what textures take
    Rgb,
};

// The size and whether the file carries alpha, without decoding the pixels.
bool ReadPngHeader(const uint8_t* data, size_t size, PngImage& header);
// opaqueAlpha adds an alpha of 255 to images without one, so every pixel has 4 bytes.
bool DecodePng(const uint8_t* data, size_t size, PngImage& out, ChannelOrder order = ChannelOrder::Bgr,
               bool opaqueAlpha = false);

// What to write: any of libpng's colour types and depths with raw rows as
// libpng takes them, so that tests can make every variant a reader meets.
struct PngSpec
{
    int width = 1;
    int height = 1;
    int colorType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;    // short rows are padded with zeros
    std::vector<uint8_t> palette; // RGB triples for colour type 3
    std::vector<uint8_t> trns;    // tRNS bytes (palette alphas, or the grey/RGB key as 16-bit values)
};

// No time stamp or other varying chunk: equal descriptions give equal bytes.
// Empty when libpng refuses the description.
std::vector<uint8_t> EncodePng(const PngSpec& spec);
// width x height RGBA8 pixels, rows top first.
std::vector<uint8_t> EncodeRgbaPng(int width, int height, const uint8_t* rgba);
} // namespace pngio
