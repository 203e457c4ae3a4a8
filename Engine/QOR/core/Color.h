#pragma once
#include <cstdint>
#include <string>

namespace QOR
{
// Four bytes b, g, r, a: read as a little-endian word this is 0xAARRGGBB,
// the layout of Direct3D vertex colours, so the byte order must not change.
struct Color
{
    uint8_t b = 255;
    uint8_t g = 255;
    uint8_t r = 255;
    uint8_t a = 255;

    Color() = default;
    explicit Color(uint32_t packed) { SetPackedColor(packed); }
    Color(float a_, float r_, float g_, float b_) { SetColor(a_, r_, g_, b_); }
    explicit Color(const std::string& text) { Parse(text); }

    void SetPackedColor(uint32_t packed);
    uint32_t GetPackedColor() const;
    void SetColor(float a_, float r_, float g_, float b_);
    // "a r g b" as four integers; any other count logs and keeps the colour.
    void Parse(const std::string& text);

    float GetA() const { return a; }
    float GetR() const { return r; }
    float GetG() const { return g; }
    float GetB() const { return b; }
    void SetA(float v);
    void SetR(float v);
    void SetG(float v);
    void SetB(float v);

    bool operator==(const Color& o) const { return GetPackedColor() == o.GetPackedColor(); }
    bool operator!=(const Color& o) const { return !(*this == o); }
};
static_assert(sizeof(Color) == 4, "Color is read and written as one 32-bit word");
} // namespace QOR
