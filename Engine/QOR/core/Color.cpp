/*
 * Converts a colour between its four bytes, a packed word, floats and text. Float channels are
 * truncated, not scaled, so they are on the 0..255 scale: 1.0 becomes 1, not 255.
 */
#include "QOR/core/Color.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/core/Geometry.h"
#include "QOR/core/Log.h"

#include <cstdlib>

namespace QOR
{
void Color::SetPackedColor(uint32_t packed)
{
    // 0x80FF4020 gives a 128, r 255, g 64 and b 32.
    b = packed & 0xFF;
    g = (packed >> 8) & 0xFF;
    r = (packed >> 16) & 0xFF;
    a = (packed >> 24) & 0xFF;
}

uint32_t Color::GetPackedColor() const
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

void Color::SetColor(float a_, float r_, float g_, float b_)
{
    // Values past 255 wrap instead of clamping: 300 becomes 44.
    a = FloatToByteBits(a_);
    r = FloatToByteBits(r_);
    g = FloatToByteBits(g_);
    b = FloatToByteBits(b_);
}

void Color::Parse(const std::string& text)
{
    std::vector<std::string> parts = SplitString(text, ' ');
    if (parts.size() != 4)
    {
        LogInfo("Error: color must contain 4 elements! - %s", text.c_str());
        return;
    }
    // Going through uint32 keeps the low 8 bits, so 256 becomes 0 and -1 becomes 255.
    a = uint8_t(uint32_t(std::atoi(parts[0].c_str())));
    r = uint8_t(uint32_t(std::atoi(parts[1].c_str())));
    g = uint8_t(uint32_t(std::atoi(parts[2].c_str())));
    b = uint8_t(uint32_t(std::atoi(parts[3].c_str())));
}

void Color::SetA(float v)
{
    a = FloatToByteBits(v);
}
void Color::SetR(float v)
{
    r = FloatToByteBits(v);
}
void Color::SetG(float v)
{
    g = FloatToByteBits(v);
}
void Color::SetB(float v)
{
    b = FloatToByteBits(v);
}
} // namespace QOR
