/*
 * Folds an identity text into a number, multiplying, masking and xoring once per character.
 */
#include "slb/TypeID.h"

namespace SLB
{
uint32_t ComputeTypeId(const char* text)
{
    uint32_t h = 0;
    for (const char* p = text; *p; ++p)
    {
        h *= 16777619u;
        h &= 0x7FFFFFFFu;
        h ^= uint32_t(int32_t(static_cast<signed char>(*p)));
    }
    return h;
}
} // namespace SLB
