/*
 * Checks the point-in-polygon test, the quadratic curve, the string splitter and the hot spot
 * parser. These are free functions without shared state, so the tests pass literal values and need
 * no set-up.
 */
#include "QOR/core/Geometry.h"
#include "QOR/core/HotSpotType.h"

#include <gtest/gtest.h>

namespace
{
using QOR::Vector;

TEST(IsPointInPolygon, UnitSquareAndDegenerateShapes)
{
    const std::vector<Vector> square = {Vector(0, 0), Vector(1, 0), Vector(1, 1), Vector(0, 1)};
    // The same corners in the opposite order must give the same answers, so callers need not care
    // about the direction of a polygon.
    const std::vector<Vector> reversed(square.rbegin(), square.rend());
    struct Case
    {
        Vector p;
        bool inside;
    };
    const Case cases[] = {
        {Vector(0.5f, 0.5f), true},   {Vector(0.1f, 0.9f), true}, {Vector(2, 2), false},
        {Vector(-0.5f, 0.5f), false}, {Vector(0.5f, -3), false},  {Vector(1.5f, 0.5f), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(QOR::IsPointInPolygon(c.p, square), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(QOR::IsPointInPolygon(c.p, reversed), c.inside) << "reversed " << c.p.x << "," << c.p.y;
    }
    // Fewer than three corners enclose no area, so even a point on the line between them, such as
    // (0.5, 0.5), is outside.
    const std::vector<Vector> two = {Vector(0, 0), Vector(10, 10)};
    for (const Case& c : cases)
        EXPECT_FALSE(QOR::IsPointInPolygon(c.p, two));
    EXPECT_FALSE(QOR::IsPointInPolygon(Vector(0, 0), {}));
}

TEST(IsPointInPolygon, ConcaveShape)
{
    // An L: the notch at the upper right is outside.
    const std::vector<Vector> l = {Vector(0, 0), Vector(2, 0), Vector(2, 1),
                                   Vector(1, 1), Vector(1, 2), Vector(0, 2)};
    EXPECT_TRUE(QOR::IsPointInPolygon(Vector(0.5f, 1.5f), l));
    EXPECT_TRUE(QOR::IsPointInPolygon(Vector(1.5f, 0.5f), l));
    EXPECT_FALSE(QOR::IsPointInPolygon(Vector(1.5f, 1.5f), l));
}

TEST(GetBezierPoint, EndsAndMiddle)
{
    Vector p0(0, 0, 7), p1(10, 10), p2(20, 0, 9);
    // At the middle the weights are 0.25, 0.5 and 0.25, so x = 5 + 5 = 10 and y = 5. z is not
    // blended: it is 0 here, although the end points carry 7 and 9.
    Vector mid = QOR::GetBezierPoint(p0, p1, p2, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 10.0f);
    EXPECT_FLOAT_EQ(mid.y, 5.0f);
    EXPECT_EQ(mid.z, 0.0f);
    EXPECT_EQ(QOR::GetBezierPoint(p0, p1, p2, 0.0f), p0); // whole, z included
    EXPECT_EQ(QOR::GetBezierPoint(p0, p1, p2, 1.0f), p2);
}

TEST(SplitString, DropsEmptyParts)
{
    EXPECT_EQ(QOR::SplitString("a  b ", ' '), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(QOR::SplitString("", ' ').empty());
    EXPECT_TRUE(QOR::SplitString("   ", ' ').empty());
    EXPECT_EQ(QOR::SplitString("x/y", '/'), (std::vector<std::string>{"x", "y"}));
}

TEST(ParseHotSpot, NamesAreExactAndDefaultToMiddle)
{
    const char* names[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    // The names are listed in the order of the enum, so the index doubles as the expected value.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(QOR::ParseHotSpot(names[i]), QOR::HotSpotType(i)) << names[i];
    // Case and trailing blanks count, and an unknown name gives the middle instead of an error.
    for (const char* other : {"", "hs_ul", "HS_UL ", "HS_CUSTOM", "9"})
        EXPECT_EQ(QOR::ParseHotSpot(other), QOR::HS_MID) << other;
}
} // namespace
