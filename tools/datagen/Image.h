#pragma once
#include <cstdint>
#include <vector>

namespace datagen
{
// A straight (not premultiplied) RGBA colour, 8 bits per channel.
struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba Mix(Rgba from, Rgba to, float t);
Rgba WithAlpha(Rgba colour, uint8_t alpha);

// An RGBA8 picture, rows top to bottom, pixels in R, G, B, A order. All drawing
// clips to the picture; coverage values (0..1) make the anti-aliased edges.
class Image
{
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    std::vector<uint8_t>& Pixels() { return m_pixels; }

    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    // Source-over blending of colour with the given coverage.
    void Blend(int x, int y, Rgba colour, float coverage = 1.0f);

    void Fill(Rgba colour);
    void FillRect(int x, int y, int w, int h, Rgba colour);
    void VerticalGradient(Rgba top, Rgba bottom);
    void FillCircle(float cx, float cy, float radius, Rgba colour);
    void FillRing(float cx, float cy, float radius, float thickness, Rgba colour);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Rgba colour);
    // Even-odd fill with 4x4 samples per pixel.
    void FillPolygon(const std::vector<float>& xy, Rgba colour);

    Image Crop(int x, int y, int w, int h) const;
    // Box-filtered downscale to the given size (premultiplied while averaging).
    Image Resized(int width, int height) const;
    // Copies src into this picture at (x, y), replacing the pixels.
    void Paste(const Image& src, int x, int y);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};
} // namespace datagen
