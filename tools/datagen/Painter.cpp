/*
 * Paints generated pictures from a kind name, a size and a seed. PaintPicture looks the name up in
 * the table that Kinds builds, seeds a fresh Rng and hands both size and Rng to the painter found
 * there. The painters here work back to front on one Image, so later shapes cover earlier ones,
 * and share HueColour for colours and PaintHills for ground. The map, level and shell painters
 * join the same table, so PictureKinds lists their names too.
 */
#include "Painter.h"

#include "LevelPictures.h"
#include "MapPainter.h"
#include "Rng.h"
#include "ShellPictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace datagen
{
namespace
{
constexpr float kPi = 3.14159265f;

// Turns hue, saturation and value into RGB. Hue counts in whole turns, so adding 0.5 gives the
// opposite colour. Saturation and value must stay within 0 to 1, because the final conversion to
// bytes does not clamp.
Rgba HueColour(float hue, float saturation, float value, uint8_t alpha = 255)
{
    // Wraps the hue, so callers may add offsets freely: 1.1 becomes 0.1 and -0.05 becomes 0.95.
    hue = hue - std::floor(hue);
    const float h = hue * 6.0f;
    // The remainder matters when a tiny negative hue rounds up to exactly 1: h is then 6, which
    // must land in sector 0.
    const int sector = int(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    // These starting values are already sector 0's answer, which is why the switch has no case for
    // it.
    float r = value, g = t, b = p;
    switch (sector)
    {
    case 1:
        r = q;
        g = value;
        b = p;
        break;
    case 2:
        r = p;
        g = value;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = value;
        break;
    case 4:
        r = t;
        g = p;
        b = value;
        break;
    case 5:
        r = value;
        g = p;
        b = q;
        break;
    default:
        break;
    }
    return {uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), alpha};
}

Image Gradient(int w, int h, Rng& rng)
{
    Image img(w, h);
    const float hue = rng.Unit();
    img.VerticalGradient(HueColour(hue, 0.5f, 0.95f), HueColour(hue + 0.1f, 0.8f, 0.45f));
    return img;
}

// Hills as sums of sines, layered from far (pale) to near (dark).
void PaintHills(Image& img, Rng& rng, float hue, int layers)
{
    const int w = img.Width(), h = img.Height();
    for (int layer = 0; layer < layers; ++layer)
    {
        // With three layers the base lines fall at 0.55, 0.67 and 0.79 of the height while the
        // waves flatten, so each nearer hill leaves the farther crests showing.
        const float base = h * (0.55f + 0.12f * layer);
        const float amp = h * (0.08f - 0.015f * layer);
        const float f1 = rng.Range(1.0f, 3.0f), f2 = rng.Range(3.0f, 7.0f), ph = rng.Range(0, 2 * kPi);
        const Rgba colour = HueColour(hue + 0.02f * layer, 0.45f + 0.1f * layer, 0.75f - 0.15f * layer);
        // The outline starts at the bottom left corner and ends at the bottom right, so closing it
        // fills everything below the crest.
        std::vector<float> poly{0.0f, float(h)};
        for (int x = 0; x <= w; x += 4)
        {
            // One picture width is one full turn, which makes f1 and f2 the number of waves across
            // the picture at any width.
            const float u = float(x) / float(w) * 2 * kPi;
            poly.push_back(float(x));
            poly.push_back(base - amp * std::sin(u * f1 + ph) - amp * 0.4f * std::sin(u * f2 + ph * 2));
        }
        poly.push_back(float(w));
        poly.push_back(float(h));
        img.FillPolygon(poly, colour);
    }
}

Image Landscape(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.VerticalGradient(HueColour(0.58f, 0.45f, 1.0f), HueColour(0.55f, 0.15f, 1.0f));
    img.FillCircle(w * rng.Range(0.15f, 0.85f), h * rng.Range(0.12f, 0.3f), h * 0.08f, {255, 236, 150, 255});
    for (int c = 0; c < 4; ++c)
    {
        const float cx = rng.Range(0, float(w)), cy = rng.Range(h * 0.08f, h * 0.35f),
                    s = h * rng.Range(0.03f, 0.05f);
        // Four puffs 1.1 s apart with radius s or 1.2 s overlap into one cloud; the odd ones are
        // larger and sit 0.3 s lower.
        for (int k = 0; k < 4; ++k)
            img.FillCircle(cx + k * s * 1.1f, cy + (k % 2) * s * 0.3f, s * (1.0f + 0.2f * (k % 2)),
                           {255, 255, 255, 220});
    }
    PaintHills(img, rng, rng.Range(0.22f, 0.35f), 3);
    for (int t = 0; t < 6; ++t)
    {
        const float x = rng.Range(0, float(w)), y = h * rng.Range(0.75f, 0.95f),
                    s = h * rng.Range(0.04f, 0.07f);
        // The point x, y is the foot of the trunk. The added pixel keeps thin trunks visible: at s
        // = 4 the width 0.96 would truncate to 0.
        img.FillRect(int(x - s * 0.12f), int(y - s), int(s * 0.24f) + 1, int(s), {110, 70, 40, 255});
        img.FillCircle(x, y - s * 1.3f, s * 0.6f, HueColour(0.3f, 0.7f, 0.45f));
    }
    return img;
}

Image Flowers(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.VerticalGradient(HueColour(0.28f, 0.5f, 0.7f), HueColour(0.3f, 0.7f, 0.35f));
    // One flower for each 6000 pixels, but at least 8: a 600 by 400 picture gets 40.
    const int count = std::max(8, w * h / 6000);
    for (int i = 0; i < count; ++i)
    {
        const float x = rng.Range(0, float(w)), y = rng.Range(0, float(h)), r = rng.Range(8.0f, 26.0f);
        const Rgba petal = HueColour(rng.Unit(), rng.Range(0.5f, 0.9f), 1.0f);
        const int petals = rng.Int(5, 8);
        for (int p = 0; p < petals; ++p)
        {
            const float a = 2 * kPi * p / petals;
            img.FillCircle(x + std::cos(a) * r * 0.6f, y + std::sin(a) * r * 0.6f, r * 0.45f, petal);
        }
        // Painted after the petals to hide the hole they leave: their inner edges stop 0.15 r from
        // the middle, and this disc reaches 0.3 r.
        img.FillCircle(x, y, r * 0.3f, {250, 210, 60, 255});
    }
    return img;
}

Image Quilt(int w, int h, Rng& rng)
{
    Image img(w, h, {240, 230, 210, 255});
    // A 600 by 400 quilt gets cells of 66 pixels. The last column then starts at 594 and runs past
    // the right edge, so the loops need not divide evenly.
    const int cell = std::max(16, std::min(w, h) / 6);
    const float hue = rng.Unit();
    for (int y = 0; y < h; y += cell)
        for (int x = 0; x < w; x += cell)
        {
            const Rgba a =
                HueColour(hue + rng.Range(-0.08f, 0.08f), rng.Range(0.4f, 0.8f), rng.Range(0.6f, 0.95f));
            // Half a turn from the quilt's hue, so the patch's motif contrasts with its ground,
            // whichever shape is picked below.
            const Rgba b = HueColour(hue + 0.5f + rng.Range(-0.08f, 0.08f), rng.Range(0.3f, 0.7f),
                                     rng.Range(0.7f, 1.0f));
            img.FillRect(x, y, cell, cell, a);
            switch (rng.Int(0, 3))
            {
            case 0:
                img.FillPolygon({float(x), float(y), float(x + cell), float(y), float(x), float(y + cell)},
                                b);
                break;
            case 1:
                img.FillCircle(x + cell * 0.5f, y + cell * 0.5f, cell * 0.35f, b);
                break;
            case 2:
                img.FillRect(x + cell / 4, y, cell / 2, cell, b);
                break;
            default:
                img.FillPolygon({x + cell * 0.5f, float(y), float(x + cell), y + cell * 0.5f, x + cell * 0.5f,
                                 float(y + cell), float(x), y + cell * 0.5f},
                                b);
            }
            // Stitches along the seams.
            for (int s = 2; s < cell; s += 8)
            {
                // Dashes of 4 pixels with gaps of 4, along the top and left edges only; the
                // neighbouring cells supply the stitches for the other two sides.
                img.FillRect(x + s, y + 1, 4, 1, {255, 255, 255, 160});
                img.FillRect(x + 1, y + s, 1, 4, {255, 255, 255, 160});
            }
        }
    return img;
}

// Colours each pixel by its nearest seed point and draws dark grout where two seeds are almost
// equally near. The work is pixels times seeds, and the seeds grow with the area, so doubling both
// sides of a large picture costs about sixteen times as much.
Image Mosaic(int w, int h, Rng& rng)
{
    // The minimum of 12 also ensures that a second nearest seed exists for the grout test.
    const int seeds = std::max(12, w * h / 9000);
    std::vector<float> sx(seeds), sy(seeds);
    std::vector<Rgba> colour(seeds);
    const float hue = rng.Unit();
    for (int i = 0; i < seeds; ++i)
    {
        sx[i] = rng.Range(0, float(w));
        sy[i] = rng.Range(0, float(h));
        colour[i] = HueColour(hue + rng.Range(-0.15f, 0.15f), rng.Range(0.4f, 0.9f), rng.Range(0.5f, 1.0f));
    }
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float best = 1e30f, second = 1e30f;
            int index = 0;
            for (int i = 0; i < seeds; ++i)
            {
                const float d = (x - sx[i]) * (x - sx[i]) + (y - sy[i]) * (y - sy[i]);
                if (d < best)
                {
                    // The old nearest must move to second before best is overwritten, or the grout
                    // would be measured against the wrong seed.
                    second = best;
                    best = d;
                    index = i;
                }
                else if (d < second)
                    second = d;
            }
            // Squared distances are enough for ranking, but the grout width needs real ones.
            // Distances of 30 and 31.5 differ by 1.5 and give grout; 30 and 33 give the tile's
            // colour.
            const float edge = std::sqrt(second) - std::sqrt(best);
            img.Set(x, y, edge < 2.0f ? Rgba{60, 50, 40, 255} : colour[index]);
        }
    return img;
}

Image Waves(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.VerticalGradient(HueColour(0.55f, 0.3f, 1.0f), HueColour(0.6f, 0.8f, 0.5f));
    const float hue = rng.Range(0.5f, 0.65f);
    for (int band = 0; band < 7; ++band)
    {
        std::vector<float> poly{0.0f, float(h)};
        const float base = h * (0.3f + band * 0.1f), ph = rng.Range(0, 2 * kPi);
        for (int x = 0; x <= w; x += 4)
        {
            poly.push_back(float(x));
            // The wave length is fixed at about 314 pixels, so a wider picture shows more waves,
            // unlike the hills, which stretch.
            poly.push_back(base + h * 0.03f * std::sin(x * 0.02f + ph));
        }
        poly.push_back(float(w));
        poly.push_back(float(h));
        // Alpha 200 lets the earlier bands tint the later ones, deepening the water towards the
        // bottom.
        img.FillPolygon(poly, HueColour(hue, 0.5f + band * 0.05f, 0.95f - band * 0.07f, 200));
    }
    return img;
}

Image Night(int w, int h, Rng& rng)
{
    Image img(w, h);
    img.VerticalGradient({10, 14, 40, 255}, {50, 40, 90, 255});
    for (int i = 0; i < w * h / 2500; ++i)
        img.FillCircle(rng.Range(0, float(w)), rng.Range(0, h * 0.7f), rng.Range(0.6f, 1.8f),
                       {255, 255, 230, 230});
    img.FillCircle(w * 0.75f, h * 0.22f, h * 0.09f, {245, 240, 210, 255});
    // A disc in the colour of the sky's top, shifted right and up, bites the full moon into a
    // crescent, so it must follow the moon.
    img.FillCircle(w * 0.75f + h * 0.04f, h * 0.2f, h * 0.08f, {10, 14, 40, 255});
    PaintHills(img, rng, 0.7f, 2);
    return img;
}

// An arrow pointing at the upper-left corner, the cursor's hot spot.
Image Cursor(int w, int h, Rng&)
{
    Image img(w, h);
    // The arrow is drawn on a grid of 32 units scaled to the smaller side; at 64 pixels s is 2 and
    // the tip lies at 2, 2.
    const float s = std::min(w, h) / 32.0f;
    const std::vector<float> outline{1 * s,  1 * s,     1 * s,  25 * s, 7.5f * s,  19 * s, 12 * s,
                                     29 * s, 16.5f * s, 27 * s, 12 * s, 17.5f * s, 21 * s, 17.5f * s};
    img.FillPolygon(outline, {20, 20, 30, 255});
    std::vector<float> inner{3 * s,  5 * s,  3 * s,     20.5f * s, 8 * s,     15.5f * s, 12.5f * s,
                             26 * s, 14 * s, 25.3f * s, 9.5f * s,  15.5f * s, 16.5f * s, 15.5f * s};
    // Smaller than the dark shape and painted over it, leaving the rest as a border.
    img.FillPolygon(inner, {250, 245, 225, 255});
    return img;
}

// The makers' mark of the splash screen: interlocking patches in a ring.
Image Logo(int w, int h, Rng& rng)
{
    Image img(w, h, {255, 255, 255, 255});
    const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.3f;
    for (int i = 0; i < 6; ++i)
    {
        // Neighbouring patches have centres 0.6 r apart but are 0.7 r wide, so they overlap, and
        // their alpha of 220 lets the overlap show.
        const float a = 2 * kPi * i / 6;
        img.FillRoundedRect(cx + std::cos(a) * r * 0.6f - r * 0.35f, cy + std::sin(a) * r * 0.6f - r * 0.35f,
                            r * 0.7f, r * 0.7f, r * 0.15f,
                            HueColour(i / 6.0f + rng.Range(0, 0.02f), 0.6f, 0.9f, 220));
    }
    img.FillRing(cx, cy, r * 1.2f, r * 0.08f, {60, 60, 80, 255});
    return img;
}

using PaintFn = std::function<Image(int, int, Rng&)>;

// The table is built once, on the first call, and only read afterwards.
const std::map<std::string, PaintFn>& Kinds()
{
    static const std::map<std::string, PaintFn> kinds = []
    {
        // PaintMapStrip is overloaded, so its bare name cannot become a PaintFn; the lambda picks
        // the version with the default road.
        std::map<std::string, PaintFn> all{
            {"gradient", Gradient},
            {"landscape", Landscape},
            {"flowers", Flowers},
            {"quilt", Quilt},
            {"mosaic", Mosaic},
            {"waves", Waves},
            {"night", Night},
            {"cursor", Cursor},
            {"logo", Logo},
            {"map_strip", [](int w, int h, Rng& rng) { return PaintMapStrip(w, h, rng); }},
            {"map_fog", PaintMapFog},
            {"map_cloud", PaintMapCloud},
            {"map_ruin", PaintMapRuin},
            {"map_house", PaintMapHouse},
            {"map_garden", PaintMapGarden},
            {"map_mill", PaintMapMill},
            {"map_castle", PaintMapCastle},
        };
        // The emplace calls keep an existing entry, so a sewn or shell kind cannot replace a name
        // already in the table.
        for (const SewnKind& kind : SewnKinds())
            all.emplace(kind.name, kind.paint);
        for (const SewnKind& kind : ShellKinds())
            all.emplace(kind.name, kind.paint);
        return all;
    }();
    return kinds;
}
} // namespace

// Throws std::invalid_argument for an unknown kind or a size outside 1 to 8192 a side; the kind is
// checked first.
Image PaintPicture(const std::string& kind, int width, int height, unsigned seed)
{
    const auto it = Kinds().find(kind);
    if (it == Kinds().end())
        throw std::invalid_argument("unknown picture kind: " + kind);
    // The upper limit also keeps the painters' w * h within an int: 8192 squared is 67108864.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw std::invalid_argument("bad picture size");
    // Unsigned arithmetic wraps, so every seed is accepted; seed 0 gives 17 and seed 1 gives 7936.
    Rng rng(seed * 7919u + 17u);
    return it->second(width, height, rng);
}

// Names come out in the map's sorted order, and PaintPicture knows each of them.
std::vector<std::string> PictureKinds()
{
    std::vector<std::string> names;
    for (const auto& [name, fn] : Kinds())
        names.push_back(name);
    return names;
}
} // namespace datagen
