#pragma once
#include "Image.h"
#include "Rng.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The sewing kit of the level pictures: printed, woven cloth, pieces of it
// laid on a float canvas with padding, shadow and running stitches.
namespace datagen::fabric
{
struct Pt
{
    float x, y;
};
using Contour = std::vector<Pt>;
// Contours filled even-odd, so an inner contour makes a hole.
using Shape = std::vector<Contour>;

struct Col
{
    float r = 0, g = 0, b = 0;
};
Col Hex(uint32_t rgb);
Col Lerp(Col a, Col b, float t);
Col Scale(Col c, float k);

enum class Print
{
    Solid,
    Dots,
    Gingham,
    Stripes,
    Ditsy,
    Stars,
    Plaid,
    Checks,
    Twill,
    Velvet,
    Scales,
};

struct Fabric
{
    Col ground;
    Col ink;
    Col accent;
    Print print = Print::Solid;
    float scale = 12; // the print's repeat in pixels
    float angle = 0;  // radians
    float weave = 0.07f;
    uint32_t seed = 1;
};

// How a piece lies on what is under it.
struct Finish
{
    float puff = 7;      // width of the darkened rim that makes it look padded
    float shadow = 0.3f; // strength of the shadow it throws down and right
    float shadowOffset = 3;
    float stitchInset = 0; // 0: no running stitch along the edge
    Col thread = {0.96f, 0.93f, 0.84f};
    float stitchLength = 6;
    float stitchGap = 4;
    float stitchWidth = 1.1f;
    // Quilting across the piece: 0 none, 1 waves, 2 diamonds, 3 rings around
    // the centre point, 4 straight rows.
    int quilt = 0;
    float quiltGap = 22;
    Pt quiltCentre = {0, 0};
    Col quiltThread = {0.95f, 0.92f, 0.85f};
};

class Canvas
{
public:
    Canvas(int width, int height, Col fill);
    // A clear canvas: what is sewn on it, shadows included, makes its alpha.
    static Canvas Clear(int width, int height);
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    Col Get(int x, int y) const;
    void Blend(int x, int y, Col c, float a);
    void Multiply(int x, int y, float k);

    // One piece of cloth cut to the shape.
    void Sew(const Shape& shape, const Fabric& fabric, const Finish& finish);
    // A running stitch along an open path.
    void Stitch(const Contour& path, Col thread, float length, float gap, float width);
    // One capsule of thread from a to b.
    void Thread(Pt a, Pt b, float width, Col c, float alpha);
    // A cross stitch centred at p.
    void Cross(Pt p, float size, Col c);
    // Soft light: brighter towards the point, darker at the corners.
    void Vignette(Pt centre, float strength);
    Image ToImage() const;

private:
    int m_w, m_h;
    std::vector<float> m_rgb; // premultiplied by the coverage
    std::vector<float> m_alpha;
};

Col FabricAt(const Fabric& f, float x, float y);

// Shapes.
Contour Rect(float x, float y, float w, float h);
// Corners of radius r (at most half a side), nine points each.
Contour RoundRect(float x, float y, float w, float h, float r);
Contour Ellipse(float cx, float cy, float rx, float ry, int steps = 72);
Contour Circle(float cx, float cy, float r);
Contour Star(float cx, float cy, float outer, float inner, int points, float turn);
// r(angle) around the centre; f gives a radius factor for the angle.
template <class F> Contour Polar(float cx, float cy, float r, int steps, F f)
{
    Contour c;
    for (int i = 0; i < steps; ++i)
    {
        const float a = 6.2831853f * float(i) / float(steps);
        const float k = f(a);
        c.push_back({cx + r * k * std::cos(a), cy + r * k * std::sin(a)});
    }
    return c;
}
// A band from x0 to x1 whose top follows top(x) and whose bottom is flat at y.
template <class F> Contour Band(float x0, float x1, float bottom, F top, float step = 4)
{
    Contour c;
    for (float x = x0; x < x1; x += step)
        c.push_back({x, top(x)});
    c.push_back({x1, top(x1)});
    c.push_back({x1, bottom});
    c.push_back({x0, bottom});
    return c;
}
// A strip of the given width along a polyline.
Contour Ribbon(const Contour& path, float width);
Contour Leaf(Pt base, Pt tip, float width);
Contour Moved(Contour c, float dx, float dy);
Contour Turned(Contour c, Pt centre, float angle);

// Colours of the game's cloth, picked so every picture shares them.
namespace colour
{
extern const Col cream, linen, white, rose, brick, terracotta, coral, mustard, butter, sage, moss, forest,
    teal, sky, denim, navy, plum, lilac, brown, charcoal, peach, aqua, midnight, gold;
}
} // namespace datagen::fabric
