#pragma once
#include <cstdint>
#include <string>

namespace QOR
{
// Four floats on the 0..255 scale (not 0..1), in the order r, g, b, a.
struct FloatColor
{
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float a = 255.0f;

    FloatColor() = default;
    explicit FloatColor(uint32_t packed);
    FloatColor(float a_, float r_, float g_, float b_) { SetColor(a_, r_, g_, b_); }
    explicit FloatColor(const std::string& text) { Parse(text); }

    void SetColor(float a_, float r_, float g_, float b_)
    {
        a = a_;
        r = r_;
        g = g_;
        b = b_;
    }
    // "a r g b" as four integers; any other count logs and keeps the colour.
    void Parse(const std::string& text);
    // Each channel truncated to an integer first; computed in uint32 so any
    // channel value gives a defined result.
    uint32_t GetPackedColor() const;
};
} // namespace QOR
