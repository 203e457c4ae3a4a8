/*
 * Paints pieces of printed cloth, with thread, shadow and padding, onto a floating-point canvas
 * and turns the result into an 8-bit image. Outlines are lists of closed contours, made by the
 * shape builders at the end or by the caller. Sew turns an outline into a coverage map, and from
 * that one map come the shadow, the padded rim, the soft edge and the side on which the seam runs.
 * The cloth's colour is computed per pixel from position and seed alone, so the same input gives
 * the same weave and print. Pixel writes go through Blend and Multiply, which ignore positions off
 * the canvas, so later calls simply paint over earlier ones.
 */
#include "Fabric.h"

#include <algorithm>
#include <cmath>

namespace datagen::fabric
{
namespace
{
constexpr float kPi = 3.14159265f;

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float Frac(float v)
{
    // Taking the floor keeps the result in 0..1 for negative input too: -0.25 gives 0.75, so
    // patterns run on unbroken across zero.
    return v - std::floor(v);
}

float Smooth(float e0, float e1, float v)
{
    // The two edges must differ, since their distance is the divisor.
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

uint32_t Hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative cell numbers hash as reliably as
    // positive ones.
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, uint32_t seed)
{
    return float(Hash(x, y, seed) & 0xFFFFu) / 65535.0f;
}

// Coverage 0..1 of a band [0, ratio) repeating every period, with soft edges.
float Band(float t, float period, float ratio)
{
    // With period 10 and ratio 0.5, f = 5 lies on the far edge and gives 0.5, while f = 9.75 gives
    // 0.25 from the last term alone. Without that term the near edge would be soft on one side
    // only.
    const float f = Frac(t / period) * period;
    return std::min(Clamp01(f + 0.5f), Clamp01(ratio * period - f + 0.5f)) +
           Clamp01(f - period + 0.5f); // the start of the next band
}

// A fabric with the cosine and sine of its angle worked out once, so that Sew need not repeat them
// per pixel. It holds a reference, so the fabric must outlive it.
struct Prepared
{
    const Fabric& f;
    float c, s;
};

// Works out two shares, m for the ink over the ground and ma for the accent over both, then
// darkens the mix by a factor k for the cloth's texture. Prints that set neither share stay plain
// ground.
Col FabricColour(const Prepared& p, float x, float y)
{
    const Fabric& f = p.f;
    // The print is laid out in the turned coordinates u and v, while the texture further down uses
    // x and y and so keeps to the canvas axes. The floor of 2 on S keeps the divisions by it
    // defined.
    const float u = x * p.c + y * p.s, v = -x * p.s + y * p.c, S = std::max(f.scale, 2.0f);
    float m = 0, ma = 0;
    switch (f.print)
    {
    case Print::Solid:
    case Print::Twill:
    case Print::Velvet:
        break;
    case Print::Dots:
    {
        const float row = std::floor(v / S);
        // Odd rows shift by half a cell, which staggers the dots. The lowest bit also marks odd
        // rows correctly when the row number is negative.
        const float fu = u / S + (int(row) & 1) * 0.5f;
        const float cu = Frac(fu) - 0.5f, cv = v / S - row - 0.5f;
        // The distance is scaled back from cells to pixels so that the edge stays one pixel soft
        // at any size. With S = 20 the radius is 4, and a point 4 pixels from the centre gets 0.5.
        m = Clamp01(S * 0.2f - std::sqrt(cu * cu + cv * cv) * S + 0.5f);
        break;
    }
    case Print::Gingham:
        // Each direction adds half, so crossings get full ink, single bands half and the gaps
        // none.
        m = 0.5f * (Band(u, S, 0.5f) + Band(v, S, 0.5f));
        break;
    case Print::Stripes:
        m = Band(u, S, 0.35f);
        // Adding 0.55 S moves the accent back by that much: with S = 100 the ink covers 0 to 35
        // and the accent 45 to 53, clear of each other.
        ma = Band(u + S * 0.55f, S, 0.08f);
        break;
    case Print::Checks:
    {
        const float a = Band(u, S, 0.5f), b = Band(v, S, 0.5f);
        // A soft exclusive-or: one band alone gives 1, both together give 1 + 1 - 2 = 0, and
        // half-covered edges still blend.
        m = a + b - 2 * a * b;
        break;
    }
    case Print::Plaid:
        m = 0.42f * (Band(u, S, 0.4f) + Band(v, S, 0.4f));
        // The shift puts the thin accent line inside the ink band: with S = 100 it runs from 30 to
        // 36, and the band from 0 to 40.
        ma = std::max(Band(u + S * 0.7f, S, 0.06f), Band(v + S * 0.7f, S, 0.06f));
        break;
    case Print::Ditsy:
    case Print::Stars:
    {
        const int ix = int(std::floor(u / S)), iy = int(std::floor(v / S));
        // One hash per cell supplies everything: the low byte moves the motif sideways, the next
        // one up or down, and the third turns it.
        const uint32_t h = Hash(ix, iy, f.seed);
        const float jx = (float(h & 255) / 255.0f - 0.5f) * 0.3f,
                    jy = (float((h >> 8) & 255) / 255.0f - 0.5f) * 0.3f;
        const float lx = (u / S - ix - 0.5f - jx) * S, ly = (v / S - iy - 0.5f - jy) * S;
        const float r = std::sqrt(lx * lx + ly * ly);
        // The motif's centre strays at most 0.15 S from the middle, leaving 0.35 S to the cell's
        // edge. Petals reach 0.3 S and star points 0.26 S, so a pixel need not look at
        // neighbouring cells. Leaving here keeps the ground colour and saves the arctangent.
        if (r > 0.4f * S)
            break;
        const float a = std::atan2(ly, lx) + float((h >> 16) & 255) / 255.0f * 6.2831853f;
        if (f.print == Print::Ditsy)
        {
            // The absolute cosine of 2.5 times the angle peaks five times a turn, which gives five
            // petals, with the radius running between 0.165 S and 0.3 S.
            const float petal = 0.3f * S * (0.55f + 0.45f * std::fabs(std::cos(2.5f * a)));
            m = Clamp01(petal - r + 0.5f);
            ma = Clamp01(0.08f * S - r + 0.5f);
        }
        else
        {
            const float t = Frac(a / (6.2831853f / 5.0f));
            // This is 1 at the tip of each of the five points and 0 halfway between two; squaring
            // it below draws the sides inwards.
            const float tri = std::fabs(t - 0.5f) * 2.0f;
            const float rs = 0.26f * S * (0.42f + 0.58f * tri * tri);
            m = Clamp01(rs - r + 0.5f);
        }
        break;
    }
    case Print::Scales:
    {
        const float rowH = S * 0.5f;
        const float row = std::floor(v / rowH);
        const float fu = u / S + (int(row) & 1) * 0.5f;
        // Each arc is centred on the lower edge of its row with radius S / 2, exactly the row's
        // height, so it spans one cell and touches the row above. Alternate rows shift by half a
        // cell to overlap like tiles.
        const float cu = (Frac(fu) - 0.5f) * S, cv = (v - (row + 1) * rowH);
        const float d = std::sqrt(cu * cu + cv * cv);
        m = Clamp01(1.3f - std::fabs(d - S * 0.5f)) * (cv < 0 ? 1.0f : 0.0f);
        break;
    }
    }
    Col col = Lerp(Lerp(f.ground, f.ink, m), f.accent, ma);

    // The weave: threads three pixels wide, over and under, each a little
    // uneven. Velvet has a pile instead, twill its diagonal ribs.
    float k = 1;
    if (f.print == Print::Velvet)
        k = 0.93f +
            0.07f * std::sin(x * 0.011f + 2.0f * std::sin(y * 0.013f)) * std::cos(y * 0.007f - x * 0.004f);
    else if (f.print == Print::Twill)
    {
        // The ribs repeat every three pixels down and every six across, which sets their slant.
        const float t = Frac((x * 0.5f + y) / 3.0f);
        k = 1 - 0.12f * (t < 0.5f ? 1.0f : 0.0f) + (Hash01(int(x), int(y) / 3, f.seed) - 0.5f) * 0.05f;
    }
    else if (f.weave > 0 && (f.print == Print::Solid || f.print == Print::Gingham ||
                             f.print == Print::Plaid || f.print == Print::Checks))
    {
        const int ix = int(std::floor(x / 3)), iy = int(std::floor(y / 3));
        // Neighbouring cells alternate in a chequerboard. Where the upright thread is on top the
        // brightness curves across x, otherwise across y, so each cell looks round in the
        // direction of its own thread.
        const bool over = ((ix + iy) & 1) != 0;
        const float fx = x / 3 - ix, fy = y / 3 - iy;
        const float profile = over ? std::sin(kPi * fx) : std::sin(kPi * fy);
        const float slub = Hash01(over ? ix : 7919, over ? 104729 : iy, f.seed) - 0.5f;
        k = 1 - f.weave * (1 - profile) + f.weave * slub * 0.0f;
    }
    return Scale(col, k);
}

// Coverage of the shape (even-odd over its contours) over a box of pixels.
std::vector<float> Coverage(const Shape& shape, int x0, int y0, int w, int h)
{
    std::vector<float> cov(size_t(w) * h, 0.0f);
    std::vector<float> xs;
    constexpr int kSub = 4;
    for (int row = 0; row < h; ++row)
    {
        float* line = &cov[size_t(row) * w];
        for (int sub = 0; sub < kSub; ++sub)
        {
            // Each pixel row is sampled on four lines, at 0.125, 0.375, 0.625 and 0.875 of its
            // height. Across the row the coverage is exact, so only the vertical direction is
            // quantised.
            const float sy = float(y0 + row) + (sub + 0.5f) / kSub;
            xs.clear();
            for (const Contour& c : shape)
                for (size_t i = 0, n = c.size(); i < n; ++i)
                {
                    // The modulo joins the last point to the first, so contours need not repeat
                    // their starting point.
                    const Pt a = c[i], b = c[(i + 1) % n];
                    // Counting only one end as inside makes a vertex shared by two edges cross
                    // once, which keeps the crossings in pairs. It also drops level edges, whose
                    // height would be a zero divisor.
                    if ((a.y <= sy) != (b.y <= sy))
                        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y) - float(x0));
                }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are taken two by two as entry and exit. A contour inside another
            // therefore cuts a hole, whichever way either is wound.
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
            {
                const float l = std::max(xs[k], 0.0f), r = std::min(xs[k + 1], float(w));
                if (r <= l)
                    continue;
                // A span from 2.25 to 4.5 gives pixel 2 a share of 0.75, pixel 3 a full one and
                // pixel 4 a half, each times the quarter weight of the line.
                const int il = int(l), ir = int(r);
                constexpr float wgt = 1.0f / kSub;
                if (il == ir)
                {
                    line[il] += (r - l) * wgt;
                    continue;
                }
                line[il] += (float(il + 1) - l) * wgt;
                for (int i = il + 1; i < ir; ++i)
                    line[i] += wgt;
                // A span clipped at the right border has ir equal to w, which would otherwise
                // write into the next row or past the end.
                if (ir < w)
                    line[ir] += (r - float(ir)) * wgt;
            }
        }
    }
    // Spans on one line do not overlap, so this only takes off rounding error.
    for (float& c : cov)
        c = std::min(c, 1.0f);
    return cov;
}

// Distance in pixels from each inside pixel to the nearest outside one
// (chamfer 1 / 1.41), capped.
std::vector<float> Distance(const std::vector<float>& cov, int w, int h, float cap)
{
    std::vector<float> d(cov.size());
    for (size_t i = 0; i < cov.size(); ++i)
        d[i] = cov[i] < 0.5f ? 0.0f : cap;
    const float D = 1.0f, E = 1.4142f;
    // This pass carries distances from the left and from above, the second one from the right and
    // from below; both are needed to find the nearest outside pixel in every direction. The box's
    // own border does not count as outside.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float& v = d[size_t(y) * w + x];
            if (v == 0)
                continue;
            if (x > 0)
                v = std::min(v, d[size_t(y) * w + x - 1] + D);
            if (y > 0)
            {
                v = std::min(v, d[size_t(y - 1) * w + x] + D);
                if (x > 0)
                    v = std::min(v, d[size_t(y - 1) * w + x - 1] + E);
                if (x + 1 < w)
                    v = std::min(v, d[size_t(y - 1) * w + x + 1] + E);
            }
        }
    for (int y = h; y-- > 0;)
        for (int x = w; x-- > 0;)
        {
            float& v = d[size_t(y) * w + x];
            if (v == 0)
                continue;
            if (x + 1 < w)
                v = std::min(v, d[size_t(y) * w + x + 1] + D);
            if (y + 1 < h)
            {
                v = std::min(v, d[size_t(y + 1) * w + x] + D);
                if (x + 1 < w)
                    v = std::min(v, d[size_t(y + 1) * w + x + 1] + E);
                if (x > 0)
                    v = std::min(v, d[size_t(y + 1) * w + x - 1] + E);
            }
        }
    return d;
}

void BoxBlur(std::vector<float>& a, int w, int h, int r)
{
    // The sliding sum still needs old values behind the current pixel, so each direction reads one
    // buffer and writes the other.
    std::vector<float> tmp(a.size());
    const float inv = 1.0f / float(2 * r + 1);
    for (int y = 0; y < h; ++y)
    {
        float sum = 0;
        const float* row = &a[size_t(y) * w];
        for (int x = -r; x <= r; ++x)
            sum += row[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x)
        {
            tmp[size_t(y) * w + x] = sum * inv;
            // One value enters the window and one leaves, so the cost does not grow with r.
            // Clamping the indices repeats the border pixels; w and h must be at least 1.
            sum += row[std::min(x + r + 1, w - 1)] - row[std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x)
    {
        float sum = 0;
        for (int y = -r; y <= r; ++y)
            sum += tmp[size_t(std::clamp(y, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y)
        {
            a[size_t(y) * w + x] = sum * inv;
            sum += tmp[size_t(std::min(y + r + 1, h - 1)) * w + x] - tmp[size_t(std::max(y - r, 0)) * w + x];
        }
    }
}

// Distance to the nearest quilting line and the way along it.
void QuiltLine(const Finish& f, float x, float y, float& distance, float& along)
{
    const float g = std::max(f.quiltGap, 4.0f);
    // Lines sit at whole values of the phase, so the distance to the nearest whole number, times
    // the gap, gives pixels.
    auto line = [&](float phase) { return std::fabs(phase - std::round(phase)) * g; };
    switch (f.quilt)
    {
    case 1:
        // The distance is measured straight up and down to the wave, not square to it, which is
        // close enough for a gentle curve.
        distance = line((y + g * 0.35f * std::sin(x * 6.2831853f / (g * 3.2f))) / g);
        along = x;
        break;
    case 2:
    {
        const float a = line((x + y) / (g * 1.4142f)), b = line((x - y) / (g * 1.4142f));
        distance = std::min(a, b);
        // The nearer of the two families of diagonals decides the direction. Along a line of
        // constant x + y it is x - y that changes, and 0.7071 turns that into pixels.
        along = (a < b ? (x - y) : (x + y)) * 0.7071f;
        break;
    }
    case 3:
    {
        const float dx = x - f.quiltCentre.x, dy = y - f.quiltCentre.y, r = std::sqrt(dx * dx + dy * dy);
        distance = line(r / g);
        // Angle times radius is arc length, so stitches keep their length on every ring.
        along = std::atan2(dy, dx) * r;
        break;
    }
    default:
        distance = line(y / g);
        along = x;
        break;
    }
}
} // namespace

Col Hex(uint32_t rgb)
{
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f};
}

// The share t is not clamped here, so callers keep it in 0..1 if they want a colour between the
// two.
Col Lerp(Col a, Col b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Col Scale(Col c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

Col FabricAt(const Fabric& f, float x, float y)
{
    return FabricColour({f, std::cos(f.angle), std::sin(f.angle)}, x, y);
}

// The canvas starts opaque, with alpha 1 everywhere.
Canvas::Canvas(int width, int height, Col fill)
    : m_w(width), m_h(height), m_rgb(size_t(width) * height * 3), m_alpha(size_t(width) * height, 1.0f)
{
    for (size_t i = 0; i < m_rgb.size(); i += 3)
    {
        m_rgb[i] = fill.r;
        m_rgb[i + 1] = fill.g;
        m_rgb[i + 2] = fill.b;
    }
}

// The colour must be black as well as transparent: Blend then builds up colour already multiplied
// by alpha, which ToImage divides out again.
Canvas Canvas::Clear(int width, int height)
{
    Canvas c(width, height, {0, 0, 0});
    std::fill(c.m_alpha.begin(), c.m_alpha.end(), 0.0f);
    return c;
}

// Positions off the canvas read the nearest border pixel. On a canvas from Clear the value is
// still multiplied by its alpha.
Col Canvas::Get(int x, int y) const
{
    x = std::clamp(x, 0, m_w - 1);
    y = std::clamp(y, 0, m_h - 1);
    const float* p = &m_rgb[(size_t(y) * m_w + x) * 3];
    return {p[0], p[1], p[2]};
}

void Canvas::Blend(int x, int y, Col c, float a)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || a <= 0)
        return;
    a = std::min(a, 1.0f);
    float* p = &m_rgb[(size_t(y) * m_w + x) * 3];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
    // Coverage accumulates like layers: two blends of 0.5 over nothing leave 0.75, not 1.
    float& cover = m_alpha[size_t(y) * m_w + x];
    cover += (1.0f - cover) * a;
}

void Canvas::Multiply(int x, int y, float k)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    float* p = &m_rgb[(size_t(y) * m_w + x) * 3];
    p[0] *= k;
    p[1] *= k;
    p[2] *= k;
}

// The steps build on each other: the shadow goes down first so that the cloth hides most of it,
// then the cloth with its shading and quilting, and the seam last so that it lies on top.
void Canvas::Sew(const Shape& shape, const Fabric& fabric, const Finish& finish)
{
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Contour& c : shape)
        for (const Pt& p : c)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // A shape without points leaves the bounds in their inverted starting state.
    if (maxX < minX)
        return;
    // Beyond the margin past the canvas the piece is taken to go on, so its
    // padded rim never shows at the picture's edge.
    const int margin = int(std::ceil(finish.shadowOffset + finish.puff)) + 4;
    const int bx0 = std::max(int(std::floor(minX)) - margin, -margin);
    const int by0 = std::max(int(std::floor(minY)) - margin, -margin);
    const int bx1 = std::min(int(std::ceil(maxX)) + margin, m_w + margin);
    const int by1 = std::min(int(std::ceil(maxY)) + margin, m_h + margin);
    const int bw = bx1 - bx0, bh = by1 - by0;
    if (bw <= 0 || bh <= 0)
        return;
    const std::vector<float> cov = Coverage(shape, bx0, by0, bw, bh);
    // Takes canvas coordinates and answers 0 outside the box, so the shifted and neighbouring
    // lookups below need no checks of their own.
    auto at = [&](const std::vector<float>& a, int x, int y) -> float
    {
        x -= bx0;
        y -= by0;
        if (x < 0 || y < 0 || x >= bw || y >= bh)
            return 0.0f;
        return a[size_t(y) * bw + x];
    };

    if (finish.shadow > 0)
    {
        std::vector<float> shadow = cov;
        const int r = std::max(1, int(finish.shadowOffset * 0.8f));
        // Two box passes fall off more smoothly than one, without its flat ramp.
        BoxBlur(shadow, bw, bh, r);
        BoxBlur(shadow, bw, bh, r);
        const int off = int(std::lround(finish.shadowOffset));
        for (int y = std::max(by0, 0); y < std::min(by1, m_h); ++y)
            for (int x = std::max(bx0, 0); x < std::min(bx1, m_w); ++x)
            {
                // Reading up and to the left moves the shadow down and to the right, matching the
                // light on the rim.
                const float s = at(shadow, x - off, y - off);
                if (s > 0)
                    Blend(x, y, {0, 0, 0}, finish.shadow * s);
            }
    }

    // Distances must run past the puff width so that the shading reaches its flat top: a puff of
    // 10 is measured up to 12.
    const float cap = std::max(finish.puff, 1.0f) + 2.0f;
    const std::vector<float> dist = Distance(cov, bw, bh, cap);
    const Prepared prepared{fabric, std::cos(fabric.angle), std::sin(fabric.angle)};
    const float period = finish.stitchLength + finish.stitchGap;
    for (int y = std::max(by0, 0); y < std::min(by1, m_h); ++y)
        for (int x = std::max(bx0, 0); x < std::min(bx1, m_w); ++x)
        {
            const float a = at(cov, x, y);
            if (a <= 0)
                continue;
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            Col col = FabricColour(prepared, px, py);
            float shade = 1;
            if (finish.puff > 0)
            {
                const float d = at(dist, x, y);
                // The rim starts at 0.78 and eases to full brightness: halfway in, t * (2 - t) is
                // 0.75 and the shade 0.945. The slope's share fades with 1 - t, so the middle
                // stays even.
                const float t = Clamp01(d / finish.puff);
                shade *= 0.78f + 0.22f * t * (2 - t);
                // Light from the upper left lifts the rim that faces it.
                const float slope = at(dist, x + 1, y + 1) - at(dist, x - 1, y - 1);
                shade *= 1 + 0.07f * slope * (1 - t);
            }
            if (finish.quilt > 0)
            {
                float q = 0, along = 0;
                QuiltLine(finish, px, py, q, along);
                shade *= 0.86f + 0.14f * Smooth(0, finish.quiltGap * 0.5f, q);
                // The shading is applied to the cloth now and reset, so that thread laid over it
                // keeps its own brightness.
                col = Scale(col, shade);
                shade = 1;
                // The position along the line picks stitch or gap: with length 6 and gap 3, 20
                // falls at 2 and is sewn, while 16 falls at 7 and is bare.
                if (q < finish.stitchWidth + 0.5f && Frac(along / period) * period < finish.stitchLength)
                    col = Lerp(col, finish.quiltThread, 0.8f * Clamp01(finish.stitchWidth + 0.5f - q));
            }
            Blend(x, y, Scale(col, shade), a);
        }

    if (finish.stitchInset > 0)
        for (const Contour& c : shape)
        {
            // Inset along the normal that points into the cloth.
            const size_t n = c.size();
            if (n < 3)
                continue;
            std::vector<Pt> normals(n);
            // Every vertex votes on whether its normal points into the cloth, and the majority
            // sets the side for the whole contour. This works for either winding and for holes,
            // where the cloth lies outside the contour.
            int inward = 0;
            for (size_t i = 0; i < n; ++i)
            {
                const Pt a = c[(i + n - 1) % n], b = c[(i + 1) % n];
                const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(std::hypot(dx, dy), 1e-4f);
                normals[i] = {dy / len, -dx / len};
                const Pt probe{c[i].x + normals[i].x * finish.stitchInset * 1.5f,
                               c[i].y + normals[i].y * finish.stitchInset * 1.5f};
                inward += at(cov, int(std::floor(probe.x)), int(std::floor(probe.y))) > 0.5f ? 1 : -1;
            }
            const float sign = inward >= 0 ? 1.0f : -1.0f;
            Contour path;
            // Going one step past the end repeats the first point, because Stitch treats its path
            // as open.
            for (size_t i = 0; i <= n; ++i)
            {
                const size_t k = i % n;
                path.push_back({c[k].x + normals[k].x * finish.stitchInset * sign,
                                c[k].y + normals[k].y * finish.stitchInset * sign});
            }
            Stitch(path, finish.thread, finish.stitchLength, finish.stitchGap, finish.stitchWidth);
        }
}

// Draws a segment by each pixel's distance to it, which gives round ends and a soft edge one pixel
// wide.
void Canvas::Thread(Pt a, Pt b, float width, Col c, float alpha)
{
    const float r = width * 0.5f;
    const int x0 = int(std::floor(std::min(a.x, b.x) - r - 1)),
              x1 = int(std::ceil(std::max(a.x, b.x) + r + 1));
    const int y0 = int(std::floor(std::min(a.y, b.y) - r - 1)),
              y1 = int(std::ceil(std::max(a.y, b.y) + r + 1));
    // The lower bound on the squared length avoids dividing by zero when both ends coincide; the
    // result is then a round dot.
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = std::max(y0, 0); y <= std::min(y1, m_h - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, m_w - 1); ++x)
        {
            const float px = float(x) + 0.5f - a.x, py = float(y) + 0.5f - a.y;
            const float t = Clamp01((px * dx + py * dy) / len2);
            const float ex = px - t * dx, ey = py - t * dy;
            const float d = std::sqrt(ex * ex + ey * ey);
            const float cov = Clamp01(r + 0.5f - d);
            if (cov > 0)
            {
                // A round thread: lighter along its middle.
                const float lift = 1.0f + 0.12f * Clamp01(1 - d / std::max(r, 0.5f));
                Blend(x, y, Scale(c, lift), cov * alpha);
            }
        }
}

// Lays whole stitches only, so a path too short for one stays bare. Length plus gap must be
// positive, or the loop would never advance.
void Canvas::Stitch(const Contour& path, Col thread, float length, float gap, float width)
{
    if (path.size() < 2)
        return;
    // Resample by arc length, then lay one thread per stitch.
    std::vector<Pt> pts{path[0]};
    std::vector<float> arc{0};
    for (size_t i = 1; i < path.size(); ++i)
    {
        const Pt a = path[i - 1], b = path[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // Steps stay under two pixels, fine enough for point() to pick a resampled point instead
        // of interpolating.
        const int steps = std::max(1, int(len));
        for (int s = 1; s <= steps; ++s)
        {
            const float t = float(s) / float(steps);
            pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            arc.push_back(arc.back() + len / float(steps));
        }
    }
    const float total = arc.back(), period = length + gap;
    auto point = [&](float s)
    {
        // The binary search relies on arc never decreasing; the bound below it covers a position
        // past the end.
        const size_t i = size_t(std::lower_bound(arc.begin(), arc.end(), s) - arc.begin());
        return pts[std::min(i, pts.size() - 1)];
    };
    const Col hole = Scale(thread, 0.25f);
    // Starting half a gap in, a path of 30 with length 6 and gap 4 gets stitches at 2, 12 and 22;
    // the next would end at 38.
    for (float s = gap * 0.5f; s + length <= total; s += period)
    {
        const Pt a = point(s), b = point(s + length);
        // A dark, faint copy shifted down and to the right goes first, so the thread seems to sit
        // on the cloth.
        Thread({a.x + 0.6f, a.y + 0.8f}, {b.x + 0.6f, b.y + 0.8f}, width, hole, 0.35f);
        Thread(a, b, width, thread, 0.95f);
    }
}

void Canvas::Cross(Pt p, float size, Col c)
{
    const float h = size * 0.5f;
    Thread({p.x - h + 0.6f, p.y - h + 0.8f}, {p.x + h + 0.6f, p.y + h + 0.8f}, 1.2f, Scale(c, 0.2f), 0.3f);
    Thread({p.x - h, p.y - h}, {p.x + h, p.y + h}, 1.2f, c, 0.95f);
    Thread({p.x + h, p.y - h}, {p.x - h, p.y + h}, 1.2f, c, 0.95f);
}

void Canvas::Vignette(Pt centre, float strength)
{
    // From the middle of an 800 by 600 canvas the reach is 600 and a corner is 500 away, so the
    // corner loses about 0.69 of the strength.
    const float reach = std::hypot(float(m_w), float(m_h)) * 0.6f;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
        {
            const float d = std::hypot(float(x) - centre.x, float(y) - centre.y) / reach;
            Multiply(x, y, 1.0f - strength * d * d);
        }
}

Image Canvas::ToImage() const
{
    Image img(m_w, m_h);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
        {
            const float* p = &m_rgb[(size_t(y) * m_w + x) * 3];
            const float a = m_alpha[size_t(y) * m_w + x];
            // Undoes the multiplication by alpha: red blended once at 0.5 onto a clear canvas is
            // stored as 0.5 and comes out as 1 with alpha 0.5. On an opaque canvas this changes
            // nothing.
            const float k = a > 0 ? 1.0f / a : 0.0f;
            auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
            img.Set(x, y, a > 0 ? Rgba{q(p[0] * k), q(p[1] * k), q(p[2] * k), q(a)} : Rgba{0, 0, 0, 0});
        }
    return img;
}

Contour Rect(float x, float y, float w, float h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Contour RoundRect(float x, float y, float w, float h, float r)
{
    Contour out;
    // A radius beyond half the shorter side would make the corners cross.
    r = std::min({r, w / 2, h / 2});
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r}, cy[4] = {y + r, y + h - r, y + h - r, y + r};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i)
        {
            // Each corner sweeps a quarter turn, starting at the top for the upper right one. The
            // straight sides arise from joining one arc's end to the next one's start.
            const float a = 1.5707963f * (float(k) - 1 + float(i) / 8.0f);
            out.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    return out;
}

Contour Ellipse(float cx, float cy, float rx, float ry, int steps)
{
    Contour c;
    for (int i = 0; i < steps; ++i)
    {
        const float a = 2 * kPi * float(i) / float(steps);
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return c;
}

Contour Circle(float cx, float cy, float r)
{
    // The number of steps grows with the size: radius 100 gets 80, while small circles keep 24 and
    // large ones stop at 120.
    return Ellipse(cx, cy, r, r, std::clamp(int(r * 0.8f), 24, 120));
}

Contour Star(float cx, float cy, float outer, float inner, int points, float turn)
{
    Contour c;
    for (int i = 0; i < points * 2; ++i)
    {
        // Outer and inner points alternate at even angles; the quarter turn taken off makes the
        // first one point up when turn is 0.
        const float a = turn - kPi / 2 + kPi * float(i) / float(points);
        const float r = (i & 1) ? inner : outer;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return c;
}

Contour Ribbon(const Contour& path, float width)
{
    Contour left, right;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i)
    {
        // The direction at a point comes from its two neighbours, which smooths the bends; at the
        // ends the point itself stands in for the missing one.
        const Pt a = path[i == 0 ? 0 : i - 1], b = path[i + 1 < n ? i + 1 : n - 1];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(std::hypot(dx, dy), 1e-4f);
        const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
        left.push_back({path[i].x + nx, path[i].y + ny});
        right.push_back({path[i].x - nx, path[i].y - ny});
    }
    // Going out along one side and back along the other makes a single closed outline with
    // square-cut ends.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

Contour Leaf(Pt base, Pt tip, float width)
{
    Contour c;
    const float dx = tip.x - base.x, dy = tip.y - base.y, len = std::max(std::hypot(dx, dy), 1e-4f);
    const float nx = -dy / len, ny = dx / len;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i)
    {
        // The sine closes the leaf at both ends, and the last factor moves its fullest part
        // towards the base: 0.925 a quarter of the way along against 0.775 at three quarters.
        const float t = float(i) / kSteps, b = std::sin(kPi * t) * width * 0.5f * (1.0f - 0.3f * t);
        c.push_back({base.x + dx * t + nx * b, base.y + dy * t + ny * b});
    }
    // The way back leaves out both ends, where the width is zero and the first side already has
    // the point.
    for (int i = kSteps - 1; i > 0; --i)
    {
        const float t = float(i) / kSteps, b = std::sin(kPi * t) * width * 0.5f * (1.0f - 0.3f * t);
        c.push_back({base.x + dx * t - nx * b, base.y + dy * t - ny * b});
    }
    return c;
}

Contour Moved(Contour c, float dx, float dy)
{
    for (Pt& p : c)
    {
        p.x += dx;
        p.y += dy;
    }
    return c;
}

Contour Turned(Contour c, Pt centre, float angle)
{
    // With y running downwards, a positive angle turns clockwise on screen.
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (Pt& p : c)
    {
        const float x = p.x - centre.x, y = p.y - centre.y;
        p = {centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
    }
    return c;
}

namespace colour
{
// These are set by calls to Hex, so global initialisers in other source files must not count on
// them being ready.
const Col cream = Hex(0xF3E9D2), linen = Hex(0xE6D8BA), white = Hex(0xFBF8F1), rose = Hex(0xD98C8C),
          brick = Hex(0xB04E3A), terracotta = Hex(0xC96C43), coral = Hex(0xE9836B), mustard = Hex(0xDDA53A),
          butter = Hex(0xF2D27A), sage = Hex(0x9DB38A), moss = Hex(0x6E8B4E), forest = Hex(0x3D6645),
          teal = Hex(0x3E8A8A), sky = Hex(0x9CC7DB), denim = Hex(0x4F6E9A), navy = Hex(0x2B3A5C),
          plum = Hex(0x6E4A6B), lilac = Hex(0xB39DC7), brown = Hex(0x7A5236), charcoal = Hex(0x3A3A42),
          peach = Hex(0xF2B999), aqua = Hex(0x7FC4BE), midnight = Hex(0x1C2340), gold = Hex(0xE8C15A);
}
} // namespace datagen::fabric
