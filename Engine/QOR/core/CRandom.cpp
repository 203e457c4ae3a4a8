/*
 * Maps the integers of rand() onto a float range, an int range or a coin flip.
 */
#include "QOR/core/CRandom.h"

#include <cstdlib>

namespace QOR
{
float CRandom::RandF(float min, float max) const
{
    // Both ends can occur: 0 gives min and 32767 gives max, within rounding.
    return min + float(std::rand()) * (1.0f / float(kRandMax)) * (max - min);
}

int CRandom::RandI(int min, int max) const
{
    if (max == min)
        return min; // a remainder by zero is undefined
    // Widened first, since max - min can overflow an int.
    long long range = (long long)max - (long long)min;
    return int((long long)min + (long long)std::rand() % range);
}

bool CRandom::RandB() const
{
    return (std::rand() & 1) != 0;
}
} // namespace QOR
