#pragma once

namespace QOR
{
// Stateless helper over rand(), whose range is 0..32767 on every platform
// (the platform layer supplies that generator). Seeded by the engine at start.
class CRandom
{
public:
    static const int kRandMax = 32767;

    float RandF(float min, float max) const;
    // An int in [min, max) when max > min; max == min gives min.
    int RandI(int min, int max) const;
    bool RandB() const;
};
} // namespace QOR
