#pragma once
#include <string>

namespace QOR
{
enum EaseType
{
    EASE_LINEAR = 0,
    EASE_IN_QUAD,
    EASE_OUT_QUAD,
    EASE_IN_OUT_QUAD,
    EASE_OUT_IN_QUAD,
    EASE_IN_CUBIC,
    EASE_OUT_CUBIC,
    EASE_IN_OUT_CUBIC,
    EASE_OUT_IN_CUBIC,
    EASE_IN_ELASTIC,
    EASE_OUT_ELASTIC,
    EASE_IN_OUT_ELASTIC,
    EASE_OUT_IN_ELASTIC, // no curve of its own: runs linear
    EASE_IN_CIRCULAR,
    EASE_OUT_CIRCULAR,
    EASE_IN_OUT_CIRCULAR,
    EASE_OUT_IN_CIRCULAR,
    EASE_IN_SINE,
    EASE_OUT_SINE,
    EASE_IN_OUT_SINE,
    EASE_OUT_IN_SINE,
};

// f(t, b, c, d): t time since the start (0..d), b start value, c change, d duration.
// f(0) = b and f(d) = b + c. d must be positive.
typedef float (*EaseFunction)(float t, float b, float c, float d);

float EaseLinear(float t, float b, float c, float d);
float EaseInQuad(float t, float b, float c, float d);
float EaseOutQuad(float t, float b, float c, float d);
float EaseInOutQuad(float t, float b, float c, float d);
float EaseOutInQuad(float t, float b, float c, float d);
float EaseInCubic(float t, float b, float c, float d);
float EaseOutCubic(float t, float b, float c, float d);
float EaseInOutCubic(float t, float b, float c, float d);
float EaseOutInCubic(float t, float b, float c, float d);
float EaseInElastic(float t, float b, float c, float d);
float EaseOutElastic(float t, float b, float c, float d);
float EaseInOutElastic(float t, float b, float c, float d);
float EaseInCircular(float t, float b, float c, float d);
float EaseOutCircular(float t, float b, float c, float d);
float EaseInOutCircular(float t, float b, float c, float d);
float EaseOutInCircular(float t, float b, float c, float d);
float EaseInSine(float t, float b, float c, float d);
float EaseOutSine(float t, float b, float c, float d);
float EaseInOutSine(float t, float b, float c, float d);
float EaseOutInSine(float t, float b, float c, float d);

// 12 and every number outside 0..20 give EaseLinear.
EaseFunction GetEaseFunction(int type);
// Exact and case-sensitive; any other text gives EASE_LINEAR.
EaseType EaseTypeFromName(const std::string& name);
} // namespace QOR
