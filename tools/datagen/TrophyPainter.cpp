/*
 * Paints trophy medals and a soft particle dot with plain shape fills. PaintTrophy lays down rim,
 * disc and highlight from back to front, then Emblem draws the named symbol over them in an ink
 * colour, using the disc colour for cut-outs. Emblem shapes are written as fractions of a radius,
 * so they scale with the picture.
 */
#include "TrophyPainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen
{
namespace
{
const float kPi = 3.14159265f;

Rgba Hsv(float h, float s, float v)
{
    // Only the fraction of the hue counts, so 1.25 is the same as 0.25. It is spread over six
    // sectors of the colour wheel; the modulo below catches a hue just under zero, which rounding
    // can bring to exactly 6.
    h = (h - std::floor(h)) * 6.0f;
    const int i = int(h) % 6;
    // Hue 0.5 with s 0.6 and v 0.7 lands in sector 3 with f 0: p is 0.28, q and v are 0.7, which
    // gives the teal 71, 178, 178.
    const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return {uint8_t(rgb[i][0] * 255), uint8_t(rgb[i][1] * 255), uint8_t(rgb[i][2] * 255), 255};
}

// Points of a polygon given in a unit square (-1..1), placed at the centre c
// with the half side r.
std::vector<float> Place(std::vector<float> unit, float c, float r)
{
    // One centre serves both x and y, which holds only because the picture is square.
    for (float& v : unit)
        v = c + v * r;
    return unit;
}

std::vector<float> StarPoints(int spikes, float inner)
{
    std::vector<float> xy;
    for (int i = 0; i < spikes * 2; ++i)
    {
        // Starts at the top, as y grows downwards, and alternates outer and inner points. Five
        // spikes make ten points 36 degrees apart.
        const float a = -kPi / 2 + float(i) * kPi / float(spikes);
        const float radius = i % 2 ? inner : 1.0f;
        xy.push_back(std::cos(a) * radius);
        xy.push_back(std::sin(a) * radius);
    }
    return xy;
}

void Emblem(Image& img, const std::string& emblem, float c, float r, Rgba ink, Rgba disc)
{
    if (emblem == "flag")
    {
        // The lower limit keeps thin strokes visible on small medals: at side 16 the radius here
        // is 5.25, and 12 percent of it would truncate to 0 pixels.
        img.FillRect(int(c - r * 0.55f), int(c - r * 0.7f), std::max(2, int(r * 0.12f)), int(r * 1.4f), ink);
        img.FillPolygon(Place({-0.45f, -0.7f, 0.6f, -0.45f, -0.45f, -0.15f}, c, r), ink);
    }
    else if (emblem == "clock")
    {
        img.FillRing(c, c, r * 0.7f, r * 0.14f, ink);
        img.FillRect(int(c - r * 0.05f), int(c - r * 0.5f), std::max(2, int(r * 0.1f)), int(r * 0.5f), ink);
        img.FillRect(int(c), int(c - r * 0.05f), int(r * 0.38f), std::max(2, int(r * 0.1f)), ink);
    }
    else if (emblem == "star")
        img.FillPolygon(Place(StarPoints(5, 0.45f), c, r * 0.8f), ink);
    else if (emblem == "bulb")
    {
        img.FillCircle(c, c - r * 0.15f, r * 0.45f, ink);
        img.FillRoundedRect(c - r * 0.22f, c + r * 0.25f, r * 0.44f, r * 0.4f, r * 0.08f, ink);
    }
    else if (emblem == "check")
        img.FillPolygon(
            Place({-0.6f, 0.0f, -0.35f, -0.22f, -0.1f, 0.1f, 0.5f, -0.55f, 0.7f, -0.3f, -0.1f, 0.55f}, c, r),
            ink);
    else if (emblem == "patch")
    {
        img.FillRoundedRect(c - r * 0.55f, c - r * 0.55f, r * 1.1f, r * 1.1f, r * 0.12f, ink);
        for (int i = 0; i < 6; ++i) // stitches around the edge
        {
            // Six stitches from -0.4 to 0.4 of the radius, drawn in the disc colour so they look
            // like gaps in the patch.
            const float t = -0.4f + 0.16f * float(i);
            img.FillRect(int(c + t * r), int(c - r * 0.45f), std::max(1, int(r * 0.08f)), 2, disc);
            img.FillRect(int(c + t * r), int(c + r * 0.43f), std::max(1, int(r * 0.08f)), 2, disc);
        }
    }
    else if (emblem == "chain")
        for (int i = -1; i <= 1; ++i)
            img.FillRing(c + float(i) * r * 0.42f, c, r * 0.26f, r * 0.1f, ink);
    else if (emblem == "coin")
    {
        img.FillCircle(c, c, r * 0.6f, ink);
        img.FillRing(c, c, r * 0.42f, r * 0.07f, disc);
    }
    else if (emblem == "hand")
    {
        img.FillRoundedRect(c - r * 0.4f, c - r * 0.05f, r * 0.8f, r * 0.6f, r * 0.2f, ink);
        for (int i = 0; i < 4; ++i)
            img.FillRoundedRect(c - r * 0.4f + float(i) * r * 0.21f, c - r * 0.6f, r * 0.17f, r * 0.7f,
                                r * 0.08f, ink);
        img.FillRoundedRect(c - r * 0.7f, c - r * 0.05f, r * 0.4f, r * 0.17f, r * 0.08f, ink);
    }
    else if (emblem == "crown")
        img.FillPolygon(Place({-0.65f, 0.45f, -0.65f, -0.4f, -0.32f, 0.0f, 0.0f, -0.6f, 0.32f, 0.0f, 0.65f,
                               -0.4f, 0.65f, 0.45f},
                              c, r),
                        ink);
    else if (emblem == "closed")
    {
        img.FillCircle(c, c - r * 0.18f, r * 0.22f, ink);
        img.FillPolygon(Place({-0.12f, -0.1f, 0.12f, -0.1f, 0.22f, 0.45f, -0.22f, 0.45f}, c, r), ink);
    }
    else
        throw std::invalid_argument("unknown trophy emblem: " + emblem);
}
} // namespace

// Each name here needs its branch in Emblem, which throws for a name it does not know.
std::vector<std::string> TrophyEmblems()
{
    return {"flag", "clock", "star", "bulb", "check", "patch", "chain", "coin", "hand", "crown", "closed"};
}

Image PaintTrophy(const std::string& emblem, int side, float hue)
{
    if (side < 16)
        throw std::invalid_argument("a trophy wants a side of at least 16");
    // A closed trophy ignores the hue and takes greys throughout.
    const bool closed = emblem == "closed";
    Image img(side, side);
    // The radius stops one pixel short of the edge, so the rim is not cut by the picture's border.
    const float c = float(side) / 2.0f, r = float(side) / 2.0f - 1.0f;
    const Rgba rim = closed ? Rgba{120, 120, 120, 255} : Rgba{214, 168, 52, 255};
    const Rgba rimLight = closed ? Rgba{170, 170, 170, 255} : Rgba{250, 218, 120, 255};
    const Rgba disc = closed ? Rgba{80, 80, 86, 255} : Hsv(hue, 0.6f, 0.7f);
    img.FillCircle(c, c, r, rim);
    img.FillRing(c, c, r * 0.9f, r * 0.05f, rimLight);
    img.FillCircle(c, c, r * 0.8f, disc);
    // The faint white highlight goes on before the emblem, so it brightens the disc and not the
    // ink.
    img.FillCircle(c - r * 0.2f, c - r * 0.25f, r * 0.45f, WithAlpha(Rgba{255, 255, 255, 255}, 36));
    Emblem(img, emblem, c, r * 0.75f, closed ? Rgba{40, 40, 44, 255} : Rgba{255, 250, 235, 255}, disc);
    return img;
}

Image PaintParticle(int side)
{
    if (side < 2)
        throw std::invalid_argument("a particle wants a side of at least 2");
    Image img(side, side);
    const float c = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Distance from the pixel's middle to the centre, where 1 is the edge of the dot.
            // Corners lie beyond 1 and are clamped to alpha 0.
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squaring makes the edge softer than a straight slope: halfway out the alpha is 63,
            // not 127. At side 2 all four pixels get 21.
            img.Set(x, y, Rgba{255, 255, 255, uint8_t(255.0f * a * a)});
        }
    return img;
}
} // namespace datagen
