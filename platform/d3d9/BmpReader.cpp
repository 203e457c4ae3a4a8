/*
 * Decodes a BMP held in memory into top-down pixels of four bytes with opaque alpha. DecodeBmp
 * checks header, sizes and palette against the buffer before it copies anything, and with a null
 * pixel vector it stops after filling the header.
 */
#include "d3d9/ImageCodecs.h"

#include <cstring>

namespace d3d9
{
namespace
{
// Builds the value byte by byte in little-endian order, so p needs no alignment: 36 00 00 00 gives
// 54.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
} // namespace

// Uncompressed BMPs of 8 (palette), 24 and 32 bits, bottom-up or top-down.
bool DecodeBmp(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>* pixels)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers every fixed
    // offset read below.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    uint32_t offset = Read32(data + 10);
    uint32_t infoSize = Read32(data + 14);
    if (infoSize < 40 || 14 + uint64_t(infoSize) > size)
        return false;
    int32_t width = static_cast<int32_t>(Read32(data + 18));
    int32_t rawHeight = static_cast<int32_t>(Read32(data + 22));
    uint16_t bits = Read16(data + 28);
    uint32_t compression = Read32(data + 30);
    uint32_t paletteCount = Read32(data + 46);
    bool topDown = rawHeight < 0;
    // Widened before the sign change, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || unsigned(width) > kMaxImageSide || height > kMaxImageSide)
        return false;
    if (!(compression == 0 || (compression == 3 && bits == 32)) || (bits != 8 && bits != 24 && bits != 32))
        return false;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, giving 12 bytes.
    uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that the subtraction can't wrap.
    if (offset > size || stride * uint64_t(height) > size - offset)
        return false;
    const uint8_t* palette = data + 14 + infoSize;
    if (bits == 8)
    {
        if (paletteCount == 0 || paletteCount > 256)
            paletteCount = 256;
        if (palette + uint64_t(paletteCount) * 4 > data + offset)
            return false;
    }
    header.kind = ImageKind::Bmp;
    header.width = unsigned(width);
    header.height = unsigned(height);
    header.hasAlpha = false;
    if (!pixels)
        return true;

    pixels->assign(size_t(width) * size_t(height) * 4, 0);
    for (int64_t row = 0; row < height; ++row)
    {
        const uint8_t* src = data + offset + stride * uint64_t(topDown ? row : height - 1 - row);
        uint8_t* dst = pixels->data() + size_t(row) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x, dst += 4)
        {
            if (bits == 8)
            {
                uint8_t index = src[x];
                // An index past the palette takes entry 0 instead of reading beyond it.
                if (index >= paletteCount)
                    index = 0;
                std::memcpy(dst, palette + index * 4, 3);
            }
            else
            {
                std::memcpy(dst, src + x * (bits / 8), 3);
            }
            dst[3] = 255;
        }
    }
    return true;
}
} // namespace d3d9
