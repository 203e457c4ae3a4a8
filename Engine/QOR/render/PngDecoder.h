#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QOR
{
// A PNG decoded from memory: palette, grey and transparency expanded, 16-bit
// channels stripped to 8, channels in blue, green, red (, alpha) order.
struct PngImage
{
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0; // libpng's colour type after the transformations
    int channels = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels; // rows back to back
};

// False for damaged, truncated or oversized data (never ends the program);
// out is left untouched then.
bool DecodePng(const uint8_t* data, size_t size, PngImage& out);
// True when the decoded image carries alpha (4 channels).
inline bool HasAlpha(const PngImage& image)
{
    return image.channels == 4;
}

constexpr int kMaxImageSide = 8192;
} // namespace QOR
