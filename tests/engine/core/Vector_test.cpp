/*
 * Checks the component-wise operators, the dot product, the length and the normalizing of a
 * vector. Two-argument vectors have a z of 0.
 */
#include "QOR/core/Vector.h"

#include <gtest/gtest.h>

namespace
{
using QOR::Vector;

TEST(Vector, ComponentOperatorsLengthAndNormalize)
{
    Vector a(1, 2, 3), b(4, 8, 12);
    EXPECT_EQ(a + b, Vector(5, 10, 15));
    EXPECT_EQ(b - a, Vector(3, 6, 9));
    EXPECT_EQ(b / a, Vector(4, 4, 4));
    EXPECT_EQ(a + 1.0f, Vector(2, 3, 4));
    EXPECT_EQ(b / 4.0f, Vector(1, 2, 3));
    EXPECT_FLOAT_EQ(a.DotProduct(b), 56.0f);
    EXPECT_FLOAT_EQ(Vector(3, 4).GetLength(), 5.0f);
    Vector n(3, 4);
    n.Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    Vector zero;
    zero.Normalize(); // a zero length leaves it as it is
    EXPECT_EQ(zero, Vector(0, 0, 0));
    // Division by zero is not guarded, unlike Normalize: it follows float rules and gives
    // infinity.
    EXPECT_TRUE(std::isinf((Vector(1, 1) / 0.0f).x));
}
} // namespace
