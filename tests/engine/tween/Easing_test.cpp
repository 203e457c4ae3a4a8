/*
 * Checks the easing functions against known values. A function takes elapsed time, start, change
 * and duration in that order, so (0.5, 5, 10, 2) asks for a quarter of the way from 5 to 15.
 * GetEaseFunction maps a number to a function and EaseTypeFromName a name to a number; both fall
 * back to linear for what they do not know.
 */
#include "QOR/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QOR;

namespace
{
struct CurveCase
{
    int type;
    float at25, at50, at75; // b = 0, c = 1, d = 1
};

// The first column is the number given to GetEaseFunction. Row 1 is the square of the time, so
// 0.25 gives 0.0625. Row 12 repeats row 0 because that number has no curve of its own and gives
// linear.
const CurveCase kCurves[] = {
    {0, 0.250000f, 0.500000f, 0.750000f},  {1, 0.062500f, 0.250000f, 0.562500f},
    {2, 0.437500f, 0.750000f, 0.937500f},  {3, 0.125000f, 0.500000f, 0.875000f},
    {4, 0.375000f, 0.500000f, 0.625000f},  {5, 0.015625f, 0.125000f, 0.421875f},
    {6, 0.578125f, 0.875000f, 0.984375f},  {7, 0.062500f, 0.500000f, 0.937500f},
    {8, 0.437500f, 0.500000f, 0.562500f},  {9, -0.005524f, -0.015625f, 0.088388f},
    {10, 0.911612f, 1.015625f, 1.005524f}, {11, -0.020508f, 0.500000f, 0.986446f},
    {12, 0.250000f, 0.500000f, 0.750000f}, {13, 0.031754f, 0.133975f, 0.338562f},
    {14, 0.661438f, 0.866025f, 0.968246f}, {15, 0.066987f, 0.500000f, 0.933013f},
    {16, 0.433013f, 0.500000f, 0.566987f}, {17, 0.076120f, 0.292893f, 0.617317f},
    {18, 0.382683f, 0.707107f, 0.923880f}, {19, 0.146447f, 0.500000f, 0.853553f},
    {20, 0.353553f, 0.500000f, 0.646447f},
};
} // namespace

TEST(Easing, EveryCurveAtQuarterHalfAndThreeQuarters)
{
    for (const CurveCase& c : kCurves)
    {
        EaseFunction f = GetEaseFunction(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(f(0.25f, 0.0f, 1.0f, 1.0f), c.at25, 2e-5f);
        EXPECT_NEAR(f(0.5f, 0.0f, 1.0f, 1.0f), c.at50, 2e-5f);
        EXPECT_NEAR(f(0.75f, 0.0f, 1.0f, 1.0f), c.at75, 2e-5f);
        // Start and end values hold for any start, change and duration.
        EXPECT_NEAR(f(0.0f, 5.0f, 10.0f, 2.0f), 5.0f, 1e-4f);
        EXPECT_NEAR(f(2.0f, 5.0f, 10.0f, 2.0f), 15.0f, 1e-4f);
    }
}

TEST(Easing, ScalesWithStartChangeAndDuration)
{
    // Out-cubic and in-out-sine with b = 5, c = 10, d = 2 at a quarter of the way.
    EXPECT_NEAR(GetEaseFunction(EASE_OUT_CUBIC)(0.5f, 5.0f, 10.0f, 2.0f), 10.78125f, 1e-4f);
    // A quarter of the way the unit curve stands at 0.146447, so the result is 5 + 10 * 0.146447.
    EXPECT_NEAR(GetEaseFunction(EASE_IN_OUT_SINE)(0.5f, 5.0f, 10.0f, 2.0f), 6.46447f, 1e-4f);
    // The result lies below the start of 5 because elastic curves swing out before they move on.
    EXPECT_NEAR(GetEaseFunction(EASE_IN_OUT_ELASTIC)(0.5f, 5.0f, 10.0f, 2.0f), 4.85922f, 1e-4f);
}

TEST(Easing, ElasticSpecialCases)
{
    // With a change of 0 the in and out curves return the start at each of these times.
    for (float t : {0.1f, 0.37f, 0.5f, 0.9f})
    {
        EXPECT_FLOAT_EQ(EaseInElastic(t, 3.0f, 0.0f, 1.0f), 3.0f);
        EXPECT_FLOAT_EQ(EaseOutElastic(t, 3.0f, 0.0f, 1.0f), 3.0f);
    }
    // In-out elastic with no change still swings around its start by up to 0.75.
    float most = 0.0f;
    for (int i = 1; i < 100; ++i)
        most = std::max(most, std::fabs(EaseInOutElastic(i / 100.0f, 0.0f, 0.0f, 1.0f)));
    // The lower bound proves that the swing is there; without it a flat curve would pass.
    EXPECT_GT(most, 0.2f);
    EXPECT_LE(most, 0.75f);
}

TEST(Easing, UnknownTypesAndNames)
{
    EXPECT_EQ(GetEaseFunction(12), &EaseLinear);
    EXPECT_EQ(GetEaseFunction(21), &EaseLinear);
    EXPECT_EQ(GetEaseFunction(-1), &EaseLinear);
    EXPECT_EQ(EaseTypeFromName("EASE_OUT_IN_SINE"), EASE_OUT_IN_SINE);
    EXPECT_EQ(EaseTypeFromName("EASE_IN_ELASTIC"), EASE_IN_ELASTIC);
    // Names must match exactly: lower case or a trailing space already gives linear.
    EXPECT_EQ(EaseTypeFromName("ease_linear"), EASE_LINEAR);
    EXPECT_EQ(EaseTypeFromName("EASE_OUT_QUAD "), EASE_LINEAR);
    EXPECT_EQ(EaseTypeFromName(""), EASE_LINEAR);
}
