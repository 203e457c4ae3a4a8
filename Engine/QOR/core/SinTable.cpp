#include "QOR/core/SinTable.h"

#include <cmath>
#include <cstdint>

namespace QOR
{
float g_SinTable[4096];

void InitSinTable()
{
    for (int i = 0; i < 4096; ++i)
        g_SinTable[i] = float(std::sin(double(float(16 * i) * 9.58738e-05f)));
}

namespace
{
// The angle scaled to 65536 steps a turn, as a wrapping 32-bit value, so any
// float (NaN and huge angles too) gives a defined table index.
int32_t AngleSteps(float radians)
{
    double k = double(radians * 10430.378f);
    if (!(k > -9.0e18 && k < 9.0e18))
        return 0;
    return int32_t(uint32_t(uint64_t(int64_t(k))));
}
} // namespace

float TableSin(float radians)
{
    return g_SinTable[(AngleSteps(radians) >> 4) & 4095];
}

float TableCos(float radians)
{
    int32_t k = int32_t(uint32_t(AngleSteps(radians)) + 16384u);
    return g_SinTable[(k >> 4) & 4095];
}
} // namespace QOR
