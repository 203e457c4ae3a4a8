/*
 * Draws antialiased shapes into an 8-bit RGBA raster whose colours are stored straight, not
 * multiplied by alpha. The shape fills work out how much of each pixel they cover and leave the
 * mixing to Blend, while Set replaces a pixel outright and serves copying and gradients. Get, Set
 * and Blend each test the bounds themselves, so callers may walk boxes that hang over the edges.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace datagen
{
namespace
{
// Clamping comes first because converting an out-of-range float to a byte is undefined; the added
// half then rounds, so 127.5 gives 128 and 255.5 is cut to 255.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

Rgba Mix(Rgba from, Rgba to, float t)
{
    t = Clamp01(t);
    return {ToByte(from.r + (to.r - from.r) * t), ToByte(from.g + (to.g - from.g) * t),
            ToByte(from.b + (to.b - from.b) * t), ToByte(from.a + (to.a - from.a) * t)};
}

Rgba WithAlpha(Rgba colour, uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

Image::Image(int width, int height, Rgba fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4)
{
    Fill(fill);
}

Rgba Image::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Blend(int x, int y, Rgba c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float sa = c.a / 255.0f * Clamp01(coverage);
    // Past this point oa is above zero, so the division below is defined even on a clear pixel.
    if (sa <= 0.0f)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Dividing by oa undoes the alpha weighting: an opaque 200 at half coverage stays 200 over a
    // clear pixel and becomes 100 over opaque black.
    auto channel = [&](uint8_t s, uint8_t d) { return ToByte((s * sa + d * da * (1.0f - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = ToByte(oa * 255.0f);
}

void Image::Fill(Rgba c)
{
    for (size_t i = 0; i < m_pixels.size(); i += 4)
    {
        m_pixels[i] = c.r;
        m_pixels[i + 1] = c.g;
        m_pixels[i + 2] = c.b;
        m_pixels[i + 3] = c.a;
    }
}

void Image::FillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = std::max(y, 0); j < std::min(y + h, m_height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, m_width); ++i)
            Blend(i, j, c);
}

void Image::VerticalGradient(Rgba top, Rgba bottom)
{
    for (int y = 0; y < m_height; ++y)
    {
        // Dividing by the height less one lands the last row exactly on bottom; a single row takes
        // top.
        const Rgba c = Mix(top, bottom, m_height > 1 ? float(y) / float(m_height - 1) : 0.0f);
        for (int x = 0; x < m_width; ++x)
            Set(x, y, c);
    }
}

void Image::FillCircle(float cx, float cy, float radius, Rgba c)
{
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge is a ramp one pixel wide: for radius 10, coverage is 1 at distance 9.5, 0.5
            // at 10 and 0 at 10.5. Blend clamps whatever falls beyond.
            Blend(x, y, c, radius - d + 0.5f);
        }
}

void Image::FillRing(float cx, float cy, float radius, float thickness, Rgba c)
{
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float outer = radius - d + 0.5f;
            // The band lies inside the radius: radius 10 with thickness 3 covers distances 7 to
            // 10.
            const float inner = d - (radius - thickness) + 0.5f;
            Blend(x, y, c, std::min(Clamp01(outer), Clamp01(inner)));
        }
}

void Image::FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c)
{
    // A 20 by 10 box asked for radius 8 gets 5, which keeps the inner half sizes below from going
    // negative.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float hx = w * 0.5f - radius, hy = h * 0.5f - radius;
    for (int j = int(std::floor(y)); j <= int(std::ceil(y + h)); ++j)
        for (int i = int(std::floor(x)); i <= int(std::ceil(x + w)); ++i)
        {
            // Signed distance of a rounded box.
            const float qx = std::fabs(i + 0.5f - cx) - hx, qy = std::fabs(j + 0.5f - cy) - hy;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            Blend(i, j, c, 0.5f - d);
        }
}

void Image::FillPolygon(const std::vector<float>& xy, Rgba c)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    float minY = xy[1], maxY = xy[1], minX = xy[0], maxX = xy[0];
    for (size_t i = 0; i < n; ++i)
    {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    const int y0 = std::max(int(std::floor(minY)), 0), y1 = std::min(int(std::ceil(maxY)), m_height - 1);
    const int x0 = std::max(int(std::floor(minX)), 0), x1 = std::min(int(std::ceil(maxX)), m_width - 1);
    std::vector<float> coverage(static_cast<size_t>(std::max(x1 - x0 + 1, 0)));
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y)
    {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < 4; ++s)
        {
            // Sample rows lie at 0.125, 0.375, 0.625 and 0.875 of the pixel; with four columns
            // each, one sample weighs 1/16.
            const float sy = y + (s + 0.5f) / 4.0f;
            crossings.clear();
            for (size_t i = 0, j = n - 1; i < n; j = i++)
            {
                const float ay = xy[2 * j + 1], by = xy[2 * i + 1];
                // Counting a point on the line as above it makes an outline that passes through a
                // vertex cross once, and skips level edges, whose by - ay would divide by zero.
                if ((ay <= sy) == (by <= sy))
                    continue;
                const float ax = xy[2 * j], bx = xy[2 * i];
                crossings.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entry and exit, so an area the outline covers twice is
            // left as a hole.
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                for (int sx = 0; sx < 4; ++sx)
                {
                    const float off = (sx + 0.5f) / 4.0f;
                    // A sample is inside from the left crossing up to but not including the right
                    // one: 2 to 5 with off 0.125 gives pixels 2 to 4, so spans that touch share no
                    // sample.
                    const int from = std::max(int(std::ceil(crossings[k] - off)), x0);
                    const int to = std::min(int(std::ceil(crossings[k + 1] - off)) - 1, x1);
                    for (int x = from; x <= to; ++x)
                        coverage[x - x0] += 1.0f / 16.0f;
                }
        }
        for (int x = x0; x <= x1; ++x)
            Blend(x, y, c, coverage[x - x0]);
    }
}

Image Image::Crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, Get(x + i, y + j));
    return out;
}

Image Image::Resized(int width, int height) const
{
    Image out(width, height);
    if (m_width == 0 || m_height == 0)
        return out;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            // Each target pixel averages a block of source pixels at least one wide: going from 4
            // columns to 2 takes pairs, and from 2 to 4 repeats them as 0, 0, 1, 1.
            const int sx0 = i * m_width / width, sx1 = std::max((i + 1) * m_width / width, sx0 + 1);
            const int sy0 = j * m_height / height, sy1 = std::max((j + 1) * m_height / height, sy0 + 1);
            double r = 0, g = 0, b = 0, a = 0;
            for (int y = sy0; y < sy1; ++y)
                for (int x = sx0; x < sx1; ++x)
                {
                    const Rgba p = Get(x, y);
                    // Weighting by alpha keeps the hidden colour of clear pixels out: opaque red
                    // beside clear green gives pure red at alpha 128.
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            const double count = double(sx1 - sx0) * (sy1 - sy0);
            if (a > 0)
                out.Set(i, j,
                        {ToByte(float(r / a)), ToByte(float(g / a)), ToByte(float(b / a)),
                         ToByte(float(a / count))});
        }
    return out;
}

// Replaces the target's alpha along with its colour, so clear source pixels erase what lies under
// them.
void Image::Paste(const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Set(x + i, y + j, src.Get(i, j));
}
} // namespace datagen
