/*
 * Converts a float colour from and to a packed word, and reads one from text, without limiting
 * channels to 0..255 on the way in.
 */
#include "QOR/core/FloatColor.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/core/Geometry.h"
#include "QOR/core/Log.h"

#include <cstdlib>

namespace QOR
{
FloatColor::FloatColor(uint32_t packed)
    : r(float((packed >> 16) & 0xFF)), g(float((packed >> 8) & 0xFF)), b(float(packed & 0xFF)),
      a(float((packed >> 24) & 0xFF))
{
}

void FloatColor::Parse(const std::string& text)
{
    std::vector<std::string> parts = SplitString(text, ' ');
    if (parts.size() != 4)
    {
        LogInfo("Error: color must contain 4 elements! - %s", text.c_str());
        return;
    }
    // Read as an integer, so "127.9" gives 127, while "300" stays 300.
    a = float(std::atoi(parts[0].c_str()));
    r = float(std::atoi(parts[1].c_str()));
    g = float(std::atoi(parts[2].c_str()));
    b = float(std::atoi(parts[3].c_str()));
}

uint32_t FloatColor::GetPackedColor() const
{
    uint32_t ia = uint32_t(FloatToIntSafe(a));
    uint32_t ir = uint32_t(FloatToIntSafe(r));
    uint32_t ig = uint32_t(FloatToIntSafe(g));
    uint32_t ib = uint32_t(FloatToIntSafe(b));
    // For channels in 0..255 this equals shifting and joining the bytes. A larger one carries into
    // its neighbour: g 300 adds 1 to r and leaves 44.
    return ((ia * 256u + ir) * 256u + ig) * 256u + ib;
}
} // namespace QOR
