#pragma once
#include <cmath>
#include <cstdint>

namespace QOR
{
// Truncates a float toward zero and keeps the low 8 bits, defined for every
// input (NaN and out-of-range values give 0 instead of undefined behaviour).
inline uint8_t FloatToByteBits(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

// Truncates toward zero to an int; NaN gives 0 and out-of-range values saturate.
inline int FloatToIntSafe(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}
} // namespace QOR
