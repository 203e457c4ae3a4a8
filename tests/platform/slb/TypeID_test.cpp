#include "slb/TypeID.h"

#include <gtest/gtest.h>

TEST(TypeID, IdentityRule)
{
    const struct
    {
        const char* text;
        uint32_t id;
    } cases[] = {
        {"", 0u},
        {"abc", 82874720u},
        // Bytes are signed: 0xFF sign-extends before the XOR.
        {"\xff", 0xFFFFFFFFu},
        // The mask comes after the multiply and before the XOR.
        {"\xff"
         "a",
         ((0xFFFFFFFFu * 16777619u) & 0x7FFFFFFFu) ^ 0x61u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SLB::ComputeTypeId(c.text), c.id) << c.text;
}
