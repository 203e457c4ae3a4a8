/*
 * Computes eased values between a start and a start plus a change, and maps numbers and names to
 * the curves. The curves are stateless and mostly work on the fraction t / d; the in-out ones
 * switch formula at half time, and the out-in ones, except for elastic, share OutIn. A name goes
 * through EaseTypeFromName to a number, which GetEaseFunction turns into a function pointer, so
 * the enum and both tables must keep the same order.
 */
#include "QOR/tween/Easing.h"

#include <cmath>

namespace QOR
{
namespace
{
const float kHalfPi = 1.5707964f;
const float kPi = 3.1415927f;
const double kTwoPi = 2.0 * 3.1415927;

// Out-in curves run the family's out curve over the first half and its in
// curve over the second.
float OutIn(EaseFunction out, EaseFunction in, float t, float b, float c, float d)
{
    // Each half gets half the change, and time is doubled so that it covers the inner curve's full
    // 0 to d. With the quad pair, b 0, c 100 and d 1, t 0.25 gives 37.5 and t 0.75 gives 62.5.
    if (t < d / 2.0f)
        return out(2.0f * t, b, c / 2.0f, d);
    return in(2.0f * t - d, b + c / 2.0f, c / 2.0f, d);
}
} // namespace

// c * (t / d) rather than c * t / d, so that t = d gives exactly b + c.
float EaseLinear(float t, float b, float c, float d)
{
    return c * (t / d) + b;
}

float EaseInQuad(float t, float b, float c, float d)
{
    float p = t / d;
    return c * p * p + b;
}

float EaseOutQuad(float t, float b, float c, float d)
{
    float p = t / d;
    return b - c * p * (p - 2.0f);
}

float EaseInOutQuad(float t, float b, float c, float d)
{
    // q runs from 0 to 2, and both formulas give b + c / 2 at q = 1, so the curve has no jump
    // there.
    float q = t / (d / 2.0f);
    if (q < 1.0f)
        return (c / 2.0f) * q * q + b;
    return b - (c / 2.0f) * ((q - 1.0f) * (q - 3.0f) - 1.0f);
}

float EaseOutInQuad(float t, float b, float c, float d)
{
    return OutIn(EaseOutQuad, EaseInQuad, t, b, c, d);
}

float EaseInCubic(float t, float b, float c, float d)
{
    float p = t / d;
    return c * p * p * p + b;
}

float EaseOutCubic(float t, float b, float c, float d)
{
    // Shifted to run from -1 to 0, so the cube fades out towards the end: at half time p is -0.5
    // and the result is b + 0.875 * c.
    float p = t / d - 1.0f;
    return c * (p * p * p + 1.0f) + b;
}

float EaseInOutCubic(float t, float b, float c, float d)
{
    float q = t / (d / 2.0f);
    if (q < 1.0f)
        return (c / 2.0f) * q * q * q + b;
    q -= 2.0f;
    return (c / 2.0f) * (q * q * q + 2.0f) + b;
}

float EaseOutInCubic(float t, float b, float c, float d)
{
    return OutIn(EaseOutCubic, EaseInCubic, t, b, c, d);
}

float EaseInElastic(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    float p = t / d;
    if (p == 1.0f)
        return b + c;
    // A swing lasts 0.3 of the duration. The quarter-period shift s makes the sine -1 at the end,
    // where the curve meets b + c. At t = 0 the formula would leave a small remainder, hence the
    // early return.
    double period = 0.3 * d;
    double s = period / 4.0;
    double u = double(p) - 1.0;
    return float(double(b) - std::sin((u * d - s) * kTwoPi / period) * std::pow(2.0, 10.0 * u) * double(c));
}

float EaseOutElastic(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    float p = t / d;
    if (p == 1.0f)
        return b + c;
    // The swing starts at full size and decays, so the value passes the target: with b 0, c 100
    // and d 1, t 0.15 gives about 135.
    double period = 0.3 * d;
    double s = period / 4.0;
    return float(std::sin((double(p) * d - s) * kTwoPi / period) * std::pow(2.0, -10.0 * p) * double(c) +
                 double(c) + double(b));
}

float EaseInOutElastic(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    float q = t / (d / 2.0f);
    if (q == 2.0f)
        return b + c;
    double amplitude;
    double s;
    // Both cases choose s so that the halves meet at b + c / 2. Up to 1.5 the amplitude is fixed
    // and s comes from asin, whose argument must stay within -1 to 1; beyond that c itself is the
    // amplitude and s is a quarter of the 0.7 period.
    if (std::fabs(c) > 1.5f)
    {
        amplitude = c;
        s = 0.175;
    }
    else
    {
        amplitude = 1.5;
        s = std::asin(double(c) / 1.5) * 0.11140846;
    }
    double h = double(q) - 1.0;
    double angle = (h * d - s) * kTwoPi / 0.7;
    if (q < 1.0f)
        return float(double(b) - 0.5 * std::sin(angle) * std::pow(2.0, 10.0 * h) * amplitude);
    return float(0.5 * std::sin(angle) * std::pow(2.0, -10.0 * h) * amplitude + double(c) + double(b));
}

float EaseInCircular(float t, float b, float c, float d)
{
    // Follows a quarter circle: p = 0.6 gives b + 0.2 * c. A t beyond d would make the root's
    // argument negative and the result NaN.
    float p = t / d;
    return b - c * (std::sqrt(1.0f - p * p) - 1.0f);
}

float EaseOutCircular(float t, float b, float c, float d)
{
    float p = t / d - 1.0f;
    return c * std::sqrt(1.0f - p * p) + b;
}

float EaseInOutCircular(float t, float b, float c, float d)
{
    float q = t / (d / 2.0f);
    if (q < 1.0f)
        return b - (c / 2.0f) * (std::sqrt(1.0f - q * q) - 1.0f);
    q -= 2.0f;
    return (c / 2.0f) * (std::sqrt(1.0f - q * q) + 1.0f) + b;
}

float EaseOutInCircular(float t, float b, float c, float d)
{
    return OutIn(EaseOutCircular, EaseInCircular, t, b, c, d);
}

float EaseInSine(float t, float b, float c, float d)
{
    // A quarter cosine wave, slow at first: half the change is reached only at two thirds of the
    // time.
    return c - c * std::cos(t / d * kHalfPi) + b;
}

float EaseOutSine(float t, float b, float c, float d)
{
    return c * std::sin(t / d * kHalfPi) + b;
}

float EaseInOutSine(float t, float b, float c, float d)
{
    return b - (c / 2.0f) * (std::cos(kPi * t / d) - 1.0f);
}

float EaseOutInSine(float t, float b, float c, float d)
{
    return OutIn(EaseOutSine, EaseInSine, t, b, c, d);
}

EaseFunction GetEaseFunction(int type)
{
    static const EaseFunction kFunctions[21] = {
        EaseLinear,   EaseInQuad,     EaseOutQuad,     EaseInOutQuad,     EaseOutInQuad,     EaseInCubic,
        EaseOutCubic, EaseInOutCubic, EaseOutInCubic,  EaseInElastic,     EaseOutElastic,    EaseInOutElastic,
        EaseLinear,   EaseInCircular, EaseOutCircular, EaseInOutCircular, EaseOutInCircular, EaseInSine,
        EaseOutSine,  EaseInOutSine,  EaseOutInSine};
    // The bounds belong to the 21 entries above; a new curve needs the enum, both tables and this
    // check changed together.
    if (type < 0 || type > 20)
        return EaseLinear;
    return kFunctions[type];
}

EaseType EaseTypeFromName(const std::string& name)
{
    static const char* const kNames[21] = {
        "EASE_LINEAR",          "EASE_IN_QUAD",     "EASE_OUT_QUAD",     "EASE_IN_OUT_QUAD",
        "EASE_OUT_IN_QUAD",     "EASE_IN_CUBIC",    "EASE_OUT_CUBIC",    "EASE_IN_OUT_CUBIC",
        "EASE_OUT_IN_CUBIC",    "EASE_IN_ELASTIC",  "EASE_OUT_ELASTIC",  "EASE_IN_OUT_ELASTIC",
        "EASE_OUT_IN_ELASTIC",  "EASE_IN_CIRCULAR", "EASE_OUT_CIRCULAR", "EASE_IN_OUT_CIRCULAR",
        "EASE_OUT_IN_CIRCULAR", "EASE_IN_SINE",     "EASE_OUT_SINE",     "EASE_IN_OUT_SINE",
        "EASE_OUT_IN_SINE"};
    // The index of the match is the enum value, so the order of kNames matters.
    for (int i = 0; i < 21; ++i)
        if (name == kNames[i])
            return EaseType(i);
    return EASE_LINEAR;
}
} // namespace QOR
