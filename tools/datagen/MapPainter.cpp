#include "MapPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen
{
namespace
{
constexpr float kPi = 3.14159265f;

Rgba Hsv(float hue, float saturation, float value, uint8_t alpha = 255)
{
    hue = (hue - std::floor(hue)) * 6.0f;
    const int sector = int(hue) % 6;
    const float f = hue - std::floor(hue);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    const float table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                               {p, q, value}, {t, p, value}, {value, p, q}};
    return {uint8_t(table[sector][0] * 255), uint8_t(table[sector][1] * 255), uint8_t(table[sector][2] * 255),
            alpha};
}

// A ridge line across the whole width: a sum of sines whose periods divide
// the width, so that neighbouring tiles meet without a seam.
struct Ridge
{
    float base, amplitude;
    float f1, f2, p1, p2;

    float At(int x, int width) const
    {
        const float u = float(x) / float(width) * 2 * kPi;
        return base - amplitude * (std::sin(u * f1 + p1) * 0.7f + std::sin(u * f2 + p2) * 0.3f);
    }
};

Ridge MakeRidge(Rng& rng, int width, float base, float amplitude)
{
    // Whole numbers of waves over the strip: about one hill every 700 px.
    const float waves = std::max(1.0f, float(width) / 700.0f);
    return {base,
            amplitude,
            std::round(waves * rng.Range(0.6f, 1.0f)),
            std::round(waves * rng.Range(2.0f, 3.0f)),
            rng.Range(0, 2 * kPi),
            rng.Range(0, 2 * kPi)};
}

// Fills every column below the ridge, the edge pixel anti-aliased.
void FillBelow(Image& img, const Ridge& ridge, Rgba colour)
{
    for (int x = 0; x < img.Width(); ++x)
    {
        const float top = ridge.At(x, img.Width());
        const int y0 = std::max(0, int(std::floor(top)));
        img.Blend(x, y0, colour, 1.0f - (top - std::floor(top)));
        for (int y = y0 + 1; y < img.Height(); ++y)
            img.Set(x, y, colour);
    }
}

void Stitch(Image& img, int x0, int y0, int x1, int y1, Rgba colour)
{
    const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i < length; ++i)
        if (i % 8 < 4)
            img.Blend(x0 + (x1 - x0) * i / std::max(1, length), y0 + (y1 - y0) * i / std::max(1, length),
                      colour);
}

void Tree(Image& img, float x, float y, float size, Rng& rng)
{
    img.FillRect(int(x - size * 0.08f), int(y - size * 0.5f), int(size * 0.16f) + 1, int(size * 0.5f),
                 {100, 66, 40, 255});
    const Rgba leaves = Hsv(rng.Range(0.24f, 0.34f), 0.65f, rng.Range(0.35f, 0.5f));
    img.FillCircle(x, y - size * 0.75f, size * 0.38f, leaves);
    img.FillCircle(x - size * 0.2f, y - size * 0.6f, size * 0.26f, leaves);
    img.FillCircle(x + size * 0.2f, y - size * 0.62f, size * 0.26f, leaves);
}

// A round puff whose alpha fades to nothing at its rim.
void SoftCircle(Image& img, float cx, float cy, float radius, Rgba colour)
{
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f)
                img.Blend(x, y, colour, (1.0f - d) * (1.0f - d) * (1.0f + d));
        }
}

// Puffs gathered in an ellipse inside the picture, for fog and clouds.
void Puffs(Image& img, Rng& rng, int count, Rgba colour, float minRadius, float maxRadius)
{
    const float w = float(img.Width()), h = float(img.Height());
    for (int i = 0; i < count; ++i)
    {
        const float r = rng.Range(minRadius, maxRadius) * std::min(w, h);
        const float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Unit());
        const float x = w * 0.5f + std::cos(a) * d * std::max(0.0f, w * 0.5f - r);
        const float y = h * 0.5f + std::sin(a) * d * std::max(0.0f, h * 0.5f - r);
        SoftCircle(img, x, y, r, colour);
    }
}
} // namespace

Image PaintMapStrip(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.VerticalGradient(Hsv(0.57f, 0.45f, 0.98f), Hsv(0.52f, 0.12f, 1.0f));
    for (int x = 0; x < w; x += 520)
    {
        const float cx = x + rng.Range(0, 400), cy = h * rng.Range(0.07f, 0.22f),
                    s = h * rng.Range(0.03f, 0.045f);
        for (int k = 0; k < 4; ++k)
            img.FillCircle(cx + k * s * 1.1f, cy + (k % 2) * s * 0.3f, s * (1.0f + 0.2f * (k % 2)),
                           {255, 255, 255, 210});
    }

    FillBelow(img, MakeRidge(rng, w, h * 0.34f, h * 0.06f), Hsv(0.45f, 0.25f, 0.78f));
    FillBelow(img, MakeRidge(rng, w, h * 0.42f, h * 0.05f), Hsv(0.3f, 0.45f, 0.7f));
    const Ridge valley = MakeRidge(rng, w, h * 0.5f, h * 0.04f);
    FillBelow(img, valley, Hsv(0.28f, 0.55f, 0.62f));

    // The valley is a quilt: fields of changing colours with stitched seams.
    const int cell = 96;
    const Rgba seam{250, 245, 230, 110};
    for (int cx = 0; cx < w; cx += cell)
        for (int cy = int(h * 0.44f); cy < h; cy += cell / 2)
        {
            const Rgba field = Hsv(rng.Range(0.0f, 1.0f), rng.Range(0.25f, 0.5f), rng.Range(0.6f, 0.85f), 60);
            for (int y = cy; y < std::min(h, cy + cell / 2); ++y)
                for (int x = cx; x < std::min(w, cx + cell); ++x)
                {
                    if (float(y) <= valley.At(x, w) + 6.0f)
                        continue;
                    const bool onSeam = (y == cy && (x - cx) % 8 < 4) || (x == cx && (y - cy) % 8 < 4);
                    img.Blend(x, y, onSeam ? seam : field);
                }
        }

    for (int x = 0; x < w; x += 70)
        if (rng.Unit() < 0.45f)
            Tree(img, x + rng.Range(0, 50), h * rng.Range(0.86f, 0.99f), h * rng.Range(0.07f, 0.1f), rng);
    return img;
}

Image PaintMapFog(int w, int h, Rng& rng)
{
    Image img(w, h);
    Puffs(img, rng, 60, {240, 242, 248, 150}, 0.18f, 0.34f);
    return img;
}

Image PaintMapCloud(int w, int h, Rng& rng)
{
    Image img(w, h);
    Puffs(img, rng, 40, {84, 78, 104, 170}, 0.2f, 0.36f);
    Puffs(img, rng, 16, {150, 144, 170, 110}, 0.12f, 0.22f);
    return img;
}

Image PaintMapRuin(int w, int h, Rng& rng)
{
    Image img(w, h);
    // A torn, faded patch with ragged edges and loose threads.
    std::vector<float> outline;
    const int points = 28;
    for (int i = 0; i < points; ++i)
    {
        const float a = 2 * kPi * i / points;
        const float r = rng.Range(0.38f, 0.48f);
        outline.push_back(w * 0.5f + std::cos(a) * w * r);
        outline.push_back(h * 0.55f + std::sin(a) * h * r * 0.8f);
    }
    img.FillPolygon(outline, {120, 108, 96, 235});
    for (int i = 0; i < 14; ++i)
        img.FillCircle(rng.Range(w * 0.15f, w * 0.85f), rng.Range(h * 0.3f, h * 0.85f),
                       rng.Range(6.0f, 16.0f), Hsv(0.08f, 0.2f, rng.Range(0.3f, 0.5f)));
    for (int i = 0; i < 6; ++i)
    {
        const int x = int(rng.Range(w * 0.2f, w * 0.8f)), y = int(rng.Range(h * 0.3f, h * 0.8f));
        Stitch(img, x, y, x + int(rng.Range(-40, 40)), y + int(rng.Range(10, 40)), {60, 50, 44, 255});
    }
    return img;
}

Image PaintMapHouse(int w, int h, Rng& rng)
{
    Image img(w, h);
    const float wallTop = h * 0.5f;
    img.FillRect(int(w * 0.2f), int(wallTop), int(w * 0.6f), int(h * 0.46f), {236, 214, 170, 255});
    // A roof of patches.
    std::vector<float> roof{w * 0.1f, wallTop + 4, w * 0.5f, h * 0.1f, w * 0.9f, wallTop + 4};
    img.FillPolygon(roof, Hsv(0.02f, 0.6f, 0.7f));
    const int rows = 4;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= r; ++c)
        {
            const float y = h * 0.1f + (wallTop - h * 0.1f) * (r + 0.6f) / rows;
            const float span = (w * 0.4f) * (r + 0.6f) / rows;
            const float x = w * 0.5f - span + (2 * span) * (c + 0.5f) / (r + 1);
            img.FillRoundedRect(x - 9, y - 7, 18, 14, 3, Hsv(rng.Unit(), 0.55f, 0.85f));
        }
    img.FillRect(int(w * 0.44f), int(h * 0.7f), int(w * 0.12f), int(h * 0.26f), {110, 70, 44, 255});
    img.FillRect(int(w * 0.26f), int(h * 0.6f), int(w * 0.12f), int(h * 0.12f), {250, 230, 140, 255});
    img.FillRect(int(w * 0.62f), int(h * 0.6f), int(w * 0.12f), int(h * 0.12f), {250, 230, 140, 255});
    return img;
}

Image PaintMapGarden(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.FillRoundedRect(w * 0.05f, h * 0.45f, w * 0.9f, h * 0.5f, h * 0.2f, {96, 160, 70, 255});
    for (int i = 0; i < w * h / 500; ++i)
    {
        const float x = rng.Range(w * 0.1f, w * 0.9f), y = rng.Range(h * 0.5f, h * 0.9f);
        const Rgba petal = Hsv(rng.Unit(), 0.7f, 1.0f);
        for (int p = 0; p < 5; ++p)
        {
            const float a = 2 * kPi * p / 5;
            img.FillCircle(x + std::cos(a) * 4, y + std::sin(a) * 4, 3.2f, petal);
        }
        img.FillCircle(x, y, 2.2f, {250, 220, 70, 255});
    }
    return img;
}

Image PaintMarkerFrame(int size, int frame, int frames)
{
    Image img(size, size);
    const float c = size * 0.5f;
    const float t = frames > 1 ? float(frame - 1) / float(frames) : 0.0f;
    const float swell = 0.5f - 0.5f * std::cos(t * 2 * kPi);
    img.FillCircle(c, c, size * (0.4f + 0.08f * swell), {255, 226, 120, uint8_t(70 + 80 * swell)});
    img.FillRing(c, c, size * (0.36f + 0.1f * swell), size * 0.04f,
                 {255, 245, 200, uint8_t(230 - 120 * swell)});
    img.FillCircle(c, c, size * 0.32f, {196, 96, 30, 255});
    img.FillCircle(c, c - size * 0.02f, size * 0.28f, {250, 160, 60, 255});
    img.FillCircle(c - size * 0.08f, c - size * 0.1f, size * 0.1f, {255, 220, 160, 140});
    return img;
}
} // namespace datagen
