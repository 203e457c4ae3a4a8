#include "LevelPictures.h"

#include "Fabric.h"
#include "SewnKit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace datagen
{
namespace
{
using namespace fabric;
using namespace kit;
namespace c = fabric::colour;
constexpr float kPi = 3.14159265f;

template <class T> const T& Pick(Rng& rng, const std::vector<T>& from)
{
    return from[size_t(rng.Int(0, int(from.size()) - 1))];
}

Col Pick(Rng& rng, std::initializer_list<Col> from)
{
    return from.begin()[rng.Int(0, int(from.size()) - 1)];
}

} // namespace

Col kit::Tint(Col a, float k)
{
    return k >= 1 ? Lerp(a, c::white, k - 1) : Scale(a, k);
}

Fabric kit::Cloth(Rng& rng, Col ground, Col ink, Print print, float scale, float angle)
{
    Fabric f;
    f.ground = ground;
    f.ink = ink;
    f.accent = Lerp(ink, c::white, 0.5f);
    f.print = print;
    f.scale = scale;
    f.angle = angle;
    f.seed = uint32_t(rng.Next());
    return f;
}

Fabric kit::Plain(Rng& rng, Col ground)
{
    return Cloth(rng, ground, ground, Print::Solid, 10);
}

// A print chosen for the cloth, its ink a shade of the ground or a partner.
Fabric kit::AnyPrint(Rng& rng, Col ground, Col partner, float u)
{
    static const std::vector<Print> prints{Print::Solid,  Print::Dots,  Print::Gingham, Print::Stripes,
                                           Print::Ditsy,  Print::Stars, Print::Plaid,   Print::Checks,
                                           Print::Scales, Print::Dots,  Print::Ditsy};
    const Print p = Pick(rng, prints);
    const bool tonal = rng.Unit() < 0.5f;
    const Col ink = tonal ? Tint(ground, rng.Unit() < 0.5f ? 0.72f : 1.35f) : partner;
    float scale = u * (p == Print::Dots ? rng.Range(9, 15) : rng.Range(10, 22));
    if (p == Print::Gingham || p == Print::Checks)
        scale = u * rng.Range(8, 14);
    const float angle =
        (p == Print::Stripes && rng.Unit() < 0.5f) ? kPi / 2 : (rng.Unit() < 0.2f ? kPi / 4 : 0);
    Fabric f = Cloth(rng, ground, ink, p, scale, angle);
    f.accent = tonal ? partner : Tint(ground, 1.4f);
    return f;
}

Finish kit::Applique(float u)
{
    Finish f;
    f.puff = 7 * u;
    f.shadow = 0.32f;
    f.shadowOffset = std::max(1.5f, 3.5f * u);
    f.stitchInset = 4.5f * u;
    f.stitchLength = std::max(2.0f, 6 * u);
    f.stitchGap = std::max(1.5f, 4 * u);
    f.stitchWidth = std::max(0.8f, 1.3f * u);
    return f;
}

Finish kit::Ground(float u, int quilt, float gap)
{
    Finish f = Applique(u);
    f.stitchInset = 0;
    f.shadow = 0.22f;
    f.quilt = quilt;
    f.quiltGap = gap * u;
    f.stitchLength = std::max(2.0f, 7 * u);
    f.stitchGap = std::max(1.5f, 5 * u);
    return f;
}

namespace
{

// The binding round every quilt: a strip of cloth with a stitched seam.
void Bind(Canvas& cv, const Fabric& fabric, float u)
{
    const float w = float(cv.Width()), h = float(cv.Height()), b = std::max(3.0f, 13 * u);
    Finish f = Applique(u);
    f.puff = b * 0.7f;
    f.shadow = 0.4f;
    f.stitchInset = b * 0.35f;
    cv.Sew({Rect(-40, -40, w + 80, h + 80), Rect(b, b, w - 2 * b, h - 2 * b)}, fabric, f);
}

Fabric BindingCloth(Rng& rng, const std::vector<Col>& palette, float u)
{
    Fabric f = AnyPrint(rng, Pick(rng, palette), c::cream, u);
    if (f.print == Print::Scales || f.print == Print::Ditsy)
        f.print = Print::Stripes;
    f.angle = kPi / 4;
    f.scale = 8 * u;
    return f;
}

const std::vector<std::vector<Col>>& Schemes()
{
    static const std::vector<std::vector<Col>> schemes{
        {c::rose, c::cream, c::sage, c::mustard, c::navy, c::coral},
        {c::teal, c::coral, c::cream, c::mustard, c::charcoal, c::aqua},
        {c::denim, c::white, c::brick, c::butter, c::sky, c::navy},
        {c::plum, c::lilac, c::cream, c::moss, c::butter, c::rose},
        {c::terracotta, c::sage, c::linen, c::brown, c::teal, c::mustard},
        {c::forest, c::butter, c::brick, c::cream, c::sage, c::peach},
        {c::navy, c::gold, c::white, c::rose, c::denim, c::sky},
    };
    return schemes;
}

// ---- Patchwork ----------------------------------------------------------

struct Piece
{
    Contour outline;
    int cloth; // 0 the block's ground, 1.. its prints
};

} // namespace

Contour kit::Tri(float ax, float ay, float bx, float by, float cx, float cy)
{
    return {{ax, ay}, {bx, by}, {cx, cy}};
}

namespace
{

// Half-square triangles: the square (x, y, s) split along a diagonal.
void HalfSquare(std::vector<Piece>& out, float x, float y, float s, int turn, int a, int b)
{
    const Pt p[4] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    const Pt q0 = p[turn % 4], q1 = p[(turn + 1) % 4], q2 = p[(turn + 2) % 4], q3 = p[(turn + 3) % 4];
    out.push_back({{q0, q1, q2}, a});
    out.push_back({{q2, q3, q0}, b});
}

std::vector<Piece> Block(int type, float x, float y, float s, Rng& rng)
{
    std::vector<Piece> out;
    const float t = s / 3;
    switch (type)
    {
    case 0: // nine patch
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                out.push_back({Rect(x + i * t, y + j * t, t, t), ((i + j) & 1) ? 0 : 1 + (i == 1 && j == 1)});
        break;
    case 1: // pinwheel
    {
        const float h = s / 2;
        HalfSquare(out, x, y, h, 0, 1, 0);
        HalfSquare(out, x + h, y, h, 1, 1, 0);
        HalfSquare(out, x + h, y + h, h, 2, 1, 0);
        HalfSquare(out, x, y + h, h, 3, 1, 0);
        break;
    }
    case 2: // log cabin
    {
        const int rings = 3;
        const float w = s / (2 * rings + 1);
        float l = x + rings * w, tp = y + rings * w, r = l + w, b = tp + w;
        out.push_back({Rect(l, tp, w, w), 3});
        for (int k = 0; k < rings; ++k)
        {
            out.push_back({Rect(l, tp - w, r - l, w), 0});
            tp -= w;
            out.push_back({Rect(r, tp, w, b - tp), 0});
            r += w;
            out.push_back({Rect(l, b, r - l, w), 1 + (k & 1)});
            b += w;
            out.push_back({Rect(l - w, tp, w, b - tp), 1 + (k & 1)});
            l -= w;
        }
        break;
    }
    case 3: // flying geese, four rows
    {
        const float h = s / 4;
        for (int k = 0; k < 4; ++k)
        {
            const float yy = y + k * h;
            out.push_back({Tri(x, yy + h, x + s, yy + h, x + s / 2, yy), 1 + (k & 1)});
            out.push_back({Tri(x, yy, x + s / 2, yy, x, yy + h), 0});
            out.push_back({Tri(x + s / 2, yy, x + s, yy, x + s, yy + h), 0});
        }
        break;
    }
    case 4: // star of quarter-square triangles
    {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                const float px = x + i * t, py = y + j * t;
                if (i == 1 && j == 1)
                {
                    out.push_back({Rect(px, py, t, t), 2});
                    continue;
                }
                if ((i + j) % 2 == 0)
                {
                    out.push_back({Rect(px, py, t, t), 0});
                    continue;
                }
                // The two triangles pointing at the centre are star points.
                const Pt cc{px + t / 2, py + t / 2};
                const Pt p[4] = {{px, py}, {px + t, py}, {px + t, py + t}, {px, py + t}};
                for (int k = 0; k < 4; ++k)
                {
                    const Pt a = p[k], b = p[(k + 1) % 4];
                    const float mx = (a.x + b.x) / 2 - cc.x, my = (a.y + b.y) / 2 - cc.y;
                    const float toCentre = mx * (x + s / 2 - cc.x) + my * (y + s / 2 - cc.y);
                    const bool point = std::fabs(toCentre) < 1e-3f * s * s;
                    out.push_back({{a, b, cc}, point ? 1 : 0});
                }
            }
        break;
    }
    case 5: // churn dash
    {
        HalfSquare(out, x, y, t, 0, 0, 1);
        HalfSquare(out, x + 2 * t, y, t, 1, 0, 1);
        HalfSquare(out, x + 2 * t, y + 2 * t, t, 2, 0, 1);
        HalfSquare(out, x, y + 2 * t, t, 3, 0, 1);
        out.push_back({Rect(x + t, y, t, t / 2), 0});
        out.push_back({Rect(x + t, y + t / 2, t, t / 2), 1});
        out.push_back({Rect(x + t, y + 2.5f * t, t, t / 2), 0});
        out.push_back({Rect(x + t, y + 2 * t, t, t / 2), 1});
        out.push_back({Rect(x, y + t, t / 2, t), 0});
        out.push_back({Rect(x + t / 2, y + t, t / 2, t), 1});
        out.push_back({Rect(x + 2.5f * t, y + t, t / 2, t), 0});
        out.push_back({Rect(x + 2 * t, y + t, t / 2, t), 1});
        out.push_back({Rect(x + t, y + t, t, t), 2});
        break;
    }
    default: // dresden plate: wedges round a centre on a ground square
    {
        out.push_back({Rect(x, y, s, s), 0});
        const int wedges = 12;
        const float cx = x + s / 2, cy = y + s / 2, R = s * 0.46f, r0 = s * 0.14f;
        for (int k = 0; k < wedges; ++k)
        {
            const float a0 = 2 * kPi * k / wedges, a1 = 2 * kPi * (k + 1) / wedges;
            Contour w;
            w.push_back({cx + r0 * std::cos(a0), cy + r0 * std::sin(a0)});
            for (int i = 0; i <= 8; ++i)
            {
                const float a = a0 + (a1 - a0) * i / 8.0f;
                // A rounded tip at the end of each wedge.
                const float rr = R * (0.9f + 0.1f * std::sin(kPi * i / 8.0f));
                w.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
            }
            w.push_back({cx + r0 * std::cos(a1), cy + r0 * std::sin(a1)});
            out.push_back({w, 1 + (k % 2)});
        }
        out.push_back({Circle(cx, cy, r0 * 1.15f), 3});
        break;
    }
    }
    (void)rng;
    return out;
}

Image SewnQuilt(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f;
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    Canvas cv(w, h, c::cream);
    const Col sashColour = rng.Unit() < 0.5f ? c::cream : c::linen;
    Fabric sash = Cloth(rng, sashColour, Tint(sashColour, 0.9f), Print::Dots, 9 * u);
    Finish ground = Ground(u, 2, 18);
    cv.Sew({Rect(-20, -20, float(w) + 40, float(h) + 40)}, sash, ground);

    const int cols = 4, rows = 3;
    const float border = 16 * u, gap = 18.0f * u;
    const float s = std::min((float(w) - 2 * border - (cols + 1) * gap) / cols,
                             (float(h) - 2 * border - (rows + 1) * gap) / rows);
    const float ox = (float(w) - cols * s - (cols - 1) * gap) / 2,
                oy = (float(h) - rows * s - (rows - 1) * gap) / 2;
    const bool sampler = rng.Unit() < 0.45f;
    const int type = rng.Int(0, 6);
    Finish piece = Applique(u);
    piece.stitchInset = 0;
    piece.shadow = 0.2f;
    piece.shadowOffset = std::max(1.0f, 1.5f * u);
    piece.puff = 6 * u;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
        {
            const float x = ox + i * (s + gap), y = oy + j * (s + gap);
            std::vector<Fabric> cloths;
            const Col light = rng.Unit() < 0.6f ? c::white : Tint(Pick(rng, scheme), 1.6f);
            cloths.push_back(Cloth(rng, light, Tint(light, 0.88f),
                                   rng.Unit() < 0.5f ? Print::Solid : Print::Ditsy, 11 * u));
            const Col a = Pick(rng, scheme);
            Col b = Pick(rng, scheme);
            if (b.r == a.r && b.g == a.g)
                b = Tint(a, 0.7f);
            cloths.push_back(AnyPrint(rng, a, b, u));
            cloths.push_back(AnyPrint(rng, b, a, u));
            cloths.push_back(AnyPrint(rng, Pick(rng, scheme), light, u));
            // The block's shadow on the sashing, then its pieces.
            Finish back = piece;
            back.shadow = 0.35f;
            back.shadowOffset = 4 * u;
            cv.Sew({Rect(x, y, s, s)}, cloths[0], back);
            for (const Piece& p : Block(sampler ? rng.Int(0, 6) : type, x, y, s, rng))
                cv.Sew({p.outline}, cloths[size_t(std::min(p.cloth, 3))], piece);
            Contour edge = Rect(x + 5 * u, y + 5 * u, s - 10 * u, s - 10 * u);
            edge.push_back(edge.front());
            cv.Stitch(edge, c::cream, std::max(2.0f, 6 * u), std::max(1.5f, 4 * u), std::max(0.8f, 1.2f * u));
        }
    // Cornerstones where the sashing strips cross.
    Finish stone = Applique(u);
    stone.stitchInset = 0;
    const Fabric stoneCloth = Plain(rng, Pick(rng, scheme));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
        {
            const float x = ox + i * (s + gap) - gap, y = oy + j * (s + gap) - gap;
            if (gap > 6)
                cv.Sew({Rect(x + gap * 0.2f, y + gap * 0.2f, gap * 0.6f, gap * 0.6f)}, stoneCloth, stone);
        }
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// A lone star: eight points of small diamonds in rings of colour.
Image SewnMedallion(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f;
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    const Col back = rng.Unit() < 0.5f ? c::cream : Tint(Pick(rng, scheme), 0.45f);
    Canvas cv(w, h, back);
    const float cx = float(w) / 2, cy = float(h) / 2;
    Finish ground = Ground(u, 3, 20);
    ground.quiltCentre = {cx, cy};
    ground.quiltThread = Tint(back, 1.3f);
    cv.Sew({Rect(-20, -20, float(w) + 40, float(h) + 40)},
           Cloth(rng, back, Tint(back, 0.93f), Print::Ditsy, 16 * u), ground);

    // Fans in the corners.
    const float fan = h * 0.3f;
    const Pt corners[4] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    Finish piece = Applique(u);
    piece.stitchInset = 0;
    piece.shadow = 0.25f;
    for (int k = 0; k < 4; ++k)
    {
        const float start = kPi / 2 * k;
        const int blades = 5;
        for (int b = 0; b < blades; ++b)
        {
            Contour wedge{corners[k]};
            for (int i = 0; i <= 6; ++i)
            {
                const float a = start + kPi / 2 * (b + i / 6.0f) / blades;
                const float r = fan * (0.92f + 0.08f * std::sin(kPi * i / 6.0f));
                wedge.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
            }
            cv.Sew({wedge}, AnyPrint(rng, scheme[size_t(b) % scheme.size()], back, u), piece);
        }
        cv.Sew({Circle(corners[k].x, corners[k].y, fan * 0.3f)}, Plain(rng, scheme[0]), piece);
    }

    const int rings = rng.Int(3, 5);
    const float reach = std::min(cx, cy) * 0.93f;
    const float side = reach / (rings * 1.85f);
    std::vector<Fabric> ringCloth;
    const int offset = rng.Int(0, int(scheme.size()) - 1);
    for (int r = 0; r < 2 * rings; ++r)
        ringCloth.push_back(AnyPrint(rng, scheme[size_t(r + offset) % scheme.size()], back, u * 0.6f));
    Finish diamond = Applique(u);
    diamond.stitchInset = 0;
    diamond.shadow = 0.18f;
    diamond.shadowOffset = std::max(1.0f, 2 * u);
    diamond.puff = 4 * u;
    const float turn = rng.Unit() < 0.5f ? 0.0f : kPi / 8;
    for (int k = 0; k < 8; ++k)
    {
        const float a = turn + kPi / 4 * k;
        const Pt e1{std::cos(a - kPi / 8) * side, std::sin(a - kPi / 8) * side};
        const Pt e2{std::cos(a + kPi / 8) * side, std::sin(a + kPi / 8) * side};
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < rings; ++i)
            {
                auto p = [&](float fi, float fj) {
                    return Pt{cx + e1.x * fi + e2.x * fj, cy + e1.y * fi + e2.y * fj};
                };
                const Contour d{p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)};
                cv.Sew({d}, ringCloth[size_t(i + j)], diamond);
            }
    }
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// ---- Scenes -------------------------------------------------------------

struct Hill
{
    float base, amp, f1, f2, p1, p2;
    float operator()(float x, float w) const
    {
        const float t = x / w * 2 * kPi;
        return base - amp * (0.65f * std::sin(f1 * t + p1) + 0.35f * std::sin(f2 * t + p2));
    }
};

void Sky(Canvas& cv, Rng& rng, const std::vector<Col>& bands, float bottom, float u, int quilt, Pt centre)
{
    const float w = float(cv.Width());
    const int n = int(bands.size());
    for (int i = 0; i < n; ++i)
    {
        const float top = bottom * float(i) / float(n);
        const float amp = i == 0 ? 0.0f : rng.Range(4, 10) * u, ph = rng.Range(0, 6.28f),
                    freq = rng.Range(1.0f, 2.5f);
        const Contour band = Band(
            -30, w + 30, float(cv.Height()) + 30,
            [&](float x) { return i == 0 ? -30.0f : top + amp * std::sin(freq * x / w * 2 * kPi + ph); });
        Fabric cloth = rng.Unit() < 0.6f
                           ? Cloth(rng, bands[size_t(i)], Tint(bands[size_t(i)], 1.12f), Print::Dots, 12 * u)
                           : Plain(rng, bands[size_t(i)]);
        Finish f = Ground(u, quilt, 24);
        f.quiltCentre = centre;
        f.quiltThread = Tint(bands[size_t(i)], 1.25f);
        cv.Sew({band}, cloth, f);
    }
}

} // namespace

Contour kit::Cloud(float x, float y, float w, Rng& rng)
{
    struct Puff
    {
        float x, r;
    };
    std::vector<Puff> puffs;
    const int n = rng.Int(3, 5);
    for (int i = 0; i < n; ++i)
    {
        const float t = (i + 0.5f) / n;
        puffs.push_back({x + w * t, w * (0.16f + 0.14f * std::sin(kPi * t)) * rng.Range(0.85f, 1.15f)});
    }
    Contour c;
    const float base = y;
    for (float px = x; px <= x + w; px += 2)
    {
        float top = base;
        for (const Puff& p : puffs)
            if (std::fabs(px - p.x) < p.r)
                top = std::min(top, base - std::sqrt(p.r * p.r - (px - p.x) * (px - p.x)));
        c.push_back({px, top});
    }
    for (float px = x + w; px >= x; px -= 4)
        c.push_back({px, base + w * 0.05f * std::sin(kPi * (px - x) / w)});
    return c;
}

void kit::Sun(Canvas& cv, Rng& rng, Pt at, float r, float u, Col colour)
{
    Finish f = Applique(u);
    f.quilt = 3;
    f.quiltCentre = at;
    f.quiltGap = r * 0.3f;
    f.quiltThread = Tint(colour, 1.3f);
    cv.Sew({Star(at.x, at.y, r * 1.45f, r * 1.08f, rng.Int(9, 14), rng.Range(0, 1))},
           Plain(rng, Tint(colour, 1.2f)), Applique(u));
    cv.Sew({Circle(at.x, at.y, r)}, Cloth(rng, colour, Tint(colour, 1.15f), Print::Ditsy, 14 * u), f);
}

void kit::Tree(Canvas& cv, Rng& rng, float x, float ground, float size, float u,
               const std::vector<Col>& leaves)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    const Fabric bark = Cloth(rng, c::brown, Tint(c::brown, 0.8f), Print::Stripes, 5 * u, kPi / 2);
    cv.Sew({Rect(x - size * 0.09f, ground - size * 1.1f, size * 0.18f, size * 1.15f)}, bark, f);
    const Col leaf = Pick(rng, leaves);
    const Fabric crown = AnyPrint(rng, leaf, Tint(leaf, 1.3f), u);
    if (rng.Unit() < 0.55f)
    {
        const float r = size * 0.55f;
        cv.Sew({Polar(x, ground - size * 1.35f, r, 90,
                      [&](float a) { return 1.0f + 0.06f * std::sin(6 * a) * (1 + std::sin(a)); })},
               crown, f);
    }
    else
        for (int k = 0; k < 3; ++k)
        {
            const float top = ground - size * (1.0f + 0.45f * k), half = size * (0.62f - 0.13f * k);
            cv.Sew({Tri(x - half, top, x + half, top, x, top - size * 0.75f)}, crown, f);
        }
}

void kit::House(Canvas& cv, Rng& rng, float x, float ground, float size, float u,
                const std::vector<Col>& scheme)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    const float bw = size, bh = size * 0.75f;
    const Col wall = Pick(rng, scheme);
    cv.Sew({Rect(x - bw / 2, ground - bh, bw, bh)}, AnyPrint(rng, wall, Tint(wall, 1.3f), u), f);
    const Col roof = Pick(rng, {c::brick, c::terracotta, c::navy, c::plum, c::brown});
    cv.Sew({Tri(x - bw * 0.62f, ground - bh, x + bw * 0.62f, ground - bh, x, ground - bh - size * 0.55f)},
           Cloth(rng, roof, Tint(roof, 0.8f), Print::Gingham, 8 * u), f);
    Finish small = f;
    small.stitchInset = 2.5f * u;
    small.puff = 3 * u;
    cv.Sew({Rect(x - bw * 0.1f, ground - bh * 0.55f, bw * 0.2f, bh * 0.55f)}, Plain(rng, c::brown), small);
    const Pt win{x + bw * 0.27f, ground - bh * 0.6f};
    cv.Sew({Rect(win.x - bw * 0.1f, win.y - bw * 0.1f, bw * 0.2f, bw * 0.2f)}, Plain(rng, c::butter), small);
    cv.Thread({win.x, win.y - bw * 0.1f}, {win.x, win.y + bw * 0.1f}, 1.5f * u, c::brown, 1);
    cv.Thread({win.x - bw * 0.1f, win.y}, {win.x + bw * 0.1f, win.y}, 1.5f * u, c::brown, 1);
}

namespace
{

Image SewnLandscape(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const int season = rng.Int(0, 3);
    const std::vector<Col> skies[4] = {{c::sky, Tint(c::sky, 1.2f), Tint(c::sky, 1.4f)},
                                       {Tint(c::denim, 1.3f), c::sky, Tint(c::sky, 1.3f), c::cream},
                                       {Tint(c::sky, 1.15f), c::cream, c::peach},
                                       {c::lilac, c::rose, c::peach, c::butter}};
    const std::vector<Col> greens[4] = {{c::sage, c::moss, c::forest, Tint(c::sage, 1.2f)},
                                        {c::moss, c::forest, c::sage, c::mustard},
                                        {c::mustard, c::terracotta, c::moss, c::brown},
                                        {c::plum, c::moss, c::forest, c::teal}};
    Canvas cv(w, h, c::sky);
    const Pt sun{rng.Range(0.15f, 0.85f) * W, rng.Range(0.15f, 0.3f) * H};
    Sky(cv, rng, skies[season], H * 0.55f, u, rng.Unit() < 0.5f ? 1 : 3, sun);
    Sun(cv, rng, sun, rng.Range(34, 52) * u, u, season == 3 ? c::coral : c::mustard);
    for (int i = rng.Int(1, 3); i > 0; --i)
    {
        const float cwid = rng.Range(110, 190) * u;
        const float cx = rng.Range(0.05f, 0.95f) * W - cwid / 2;
        cv.Sew({Cloud(cx, rng.Range(0.2f, 0.4f) * H, cwid, rng)},
               Cloth(rng, c::white, Tint(c::sky, 1.3f), Print::Dots, 10 * u), Applique(u));
    }
    const int layers = rng.Int(3, 4);
    const std::vector<Col>& g = greens[season];
    for (int k = 0; k < layers; ++k)
    {
        const float t = float(k) / float(layers - 1);
        Hill hill{H * (0.5f + 0.28f * t), H * (0.09f - 0.03f * t), rng.Range(0.6f, 1.6f),
                  rng.Range(2, 4),        rng.Range(0, 6.28f),     rng.Range(0, 6.28f)};
        const Col ground = Tint(g[size_t(k) % g.size()], 1.15f - 0.12f * k);
        Fabric cloth = AnyPrint(rng, ground, Tint(ground, k % 2 ? 1.25f : 0.8f), u);
        if (k == 1 && rng.Unit() < 0.6f)
            cloth = Cloth(rng, ground, Tint(ground, 0.82f), Print::Stripes, 12 * u, rng.Range(-0.5f, 0.5f));
        Finish f = Applique(u);
        f.stitchInset = 5 * u;
        f.quilt = rng.Unit() < 0.5f ? 4 : 0;
        f.quiltGap = 20 * u;
        f.quiltThread = Tint(ground, 1.3f);
        cv.Sew({Band(-30, W + 30, H + 30, [&](float x) { return hill(x, W); })}, cloth, f);
        if (k == layers - 2 && rng.Unit() < 0.6f)
        {
            const float x = rng.Range(0.2f, 0.8f) * W;
            House(cv, rng, x, hill(x, W) + 10 * u, rng.Range(70, 100) * u, u,
                  {c::cream, c::butter, c::rose, c::white});
        }
        if (k >= 1 && k < layers - 1)
            for (int n = rng.Int(1, 4); n > 0; --n)
            {
                const float x = rng.Range(0.05f, 0.95f) * W;
                Tree(cv, rng, x, hill(x, W) + 8 * u, rng.Range(36, 60) * u * (0.7f + 0.3f * t), u,
                     {c::forest, c::moss, Tint(c::forest, 1.2f), season == 2 ? c::terracotta : c::sage});
            }
    }
    // Flowers in the near field: cross stitches.
    for (int n = rng.Int(20, 40); n > 0; --n)
        cv.Cross({rng.Range(0.03f, 0.97f) * W, rng.Range(0.86f, 0.96f) * H}, 6 * u,
                 Pick(rng, {c::white, c::butter, c::rose, c::coral, c::lilac}));
    Bind(cv, BindingCloth(rng, g, u), u);
    return cv.ToImage();
}

Contour Crescent(float cx, float cy, float r, float phase)
{
    // The lit limb is a half circle, the terminator half an ellipse.
    Contour c;
    for (int i = 0; i <= 40; ++i)
    {
        const float a = kPi / 2 + kPi * i / 40.0f;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    for (int i = 39; i > 0; --i)
    {
        const float a = kPi / 2 + kPi * i / 40.0f;
        c.push_back({cx - phase * r * std::cos(a), cy + r * std::sin(a)});
    }
    return c;
}

Image SewnNight(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    Canvas cv(w, h, c::midnight);
    const Pt moon{rng.Range(0.15f, 0.85f) * W, rng.Range(0.16f, 0.32f) * H};
    const std::vector<Col> bands{c::midnight, Tint(c::navy, 0.85f), c::navy, Tint(c::plum, 0.8f),
                                 rng.Unit() < 0.5f ? c::plum : Tint(c::denim, 0.8f)};
    const float horizon = H * rng.Range(0.6f, 0.7f);
    {
        const int n = int(bands.size());
        for (int i = 0; i < n; ++i)
        {
            const float top = horizon * float(i) / float(n);
            const float ph = rng.Range(0, 6.28f);
            Fabric velvet = Cloth(rng, bands[size_t(i)], bands[size_t(i)], Print::Velvet, 10);
            Finish f = Ground(u, 3, 26);
            f.quiltCentre = moon;
            f.quiltThread = Tint(bands[size_t(i)], 1.18f);
            cv.Sew({Band(-30, W + 30, H + 30,
                         [&](float x) { return i == 0 ? -30.0f : top + 7 * u * std::sin(x / W * 9 + ph); })},
                   velvet, f);
        }
    }
    Finish glow = Applique(u);
    glow.puff = 10 * u;
    glow.stitchInset = 6 * u;
    glow.thread = c::gold;
    const float mr = rng.Range(40, 60) * u;
    const Fabric moonCloth = Cloth(rng, c::cream, Tint(c::cream, 0.88f), Print::Dots, 16 * u);
    if (rng.Unit() < 0.5f)
        cv.Sew({Circle(moon.x, moon.y, mr)}, moonCloth, glow);
    else
        cv.Sew({Turned(Crescent(moon.x, moon.y, mr, rng.Range(0.2f, 0.6f)), moon, rng.Range(-0.6f, 0.6f))},
               moonCloth, glow);
    Finish star = Applique(u);
    star.puff = 4 * u;
    star.stitchInset = 0;
    star.shadow = 0.45f;
    for (int n = rng.Int(9, 16); n > 0; --n)
    {
        const Pt p{rng.Range(0.04f, 0.96f) * W, rng.Range(0.05f, 0.55f) * horizon};
        if (std::hypot(p.x - moon.x, p.y - moon.y) < mr * 1.8f)
            continue;
        const float r = rng.Range(8, 20) * u;
        cv.Sew({Star(p.x, p.y, r, r * 0.45f, 5, rng.Range(-0.3f, 0.3f))},
               Cloth(rng, rng.Unit() < 0.6f ? c::gold : c::butter, c::white, Print::Dots, 5 * u), star);
    }
    for (int n = rng.Int(30, 60); n > 0; --n)
        cv.Cross({rng.Range(0.02f, 0.98f) * W, rng.Range(0.02f, 0.95f) * horizon}, rng.Range(3, 6) * u,
                 Pick(rng, {c::white, c::butter, c::gold, c::lilac}));

    // Dark hills, and a village with lit windows or a wood.
    const bool village = rng.Unit() < 0.55f;
    const int layers = 2;
    for (int k = 0; k < layers; ++k)
    {
        Hill hill{horizon + k * 0.12f * H, H * (0.05f - 0.02f * k), rng.Range(0.6f, 1.6f),
                  rng.Range(2, 4),         rng.Range(0, 6.28f),     rng.Range(0, 6.28f)};
        const Col ground = k == 0 ? Tint(c::forest, 0.55f) : Tint(c::navy, 0.7f);
        Finish f = Applique(u);
        f.stitchInset = 5 * u;
        f.thread = Tint(c::sage, 0.9f);
        cv.Sew({Band(-30, W + 30, H + 30, [&](float x) { return hill(x, W); })},
               AnyPrint(rng, ground, Tint(ground, 1.35f), u), f);
        if (k == 0 && !village)
        {
            // A wood of dark pines under the stars instead of the village.
            for (int n = rng.Int(6, 10); n > 0; --n)
            {
                const float x = rng.Range(0.02f, 0.98f) * W;
                Tree(cv, rng, x, hill(x, W) + 14 * u, rng.Range(40, 70) * u, u,
                     {Tint(c::forest, 0.55f), Tint(c::teal, 0.5f), Tint(c::moss, 0.5f)});
            }
        }
        if (k == 0 && village)
        {
            float x = rng.Range(0.05f, 0.3f) * W;
            const int houses = rng.Int(2, 5);
            for (int n = 0; n < houses && x < W * 0.95f; ++n)
            {
                const float size = rng.Range(50, 80) * u;
                Finish hf = Applique(u);
                hf.thread = Tint(c::lilac, 0.9f);
                const float gnd = hill(x, W) + size * 0.3f, bh = size * rng.Range(0.75f, 1.25f);
                const Col wall = Pick(rng, {c::charcoal, Tint(c::plum, 0.6f), Tint(c::navy, 0.6f)});
                cv.Sew({Rect(x - size / 2, gnd - bh, size, bh)}, AnyPrint(rng, wall, Tint(wall, 1.3f), u),
                       hf);
                cv.Sew({Tri(x - size * 0.6f, gnd - bh, x + size * 0.6f, gnd - bh, x, gnd - bh - size * 0.5f)},
                       Plain(rng, Tint(c::brick, 0.55f)), hf);
                Finish lit = hf;
                lit.stitchInset = 0;
                lit.puff = 2 * u;
                lit.shadow = 0;
                for (int k2 = rng.Int(1, 3); k2 > 0; --k2)
                {
                    const float wx = x + rng.Range(-0.3f, 0.2f) * size, wy = gnd - bh * rng.Range(0.4f, 0.8f);
                    cv.Sew({Rect(wx, wy, size * 0.16f, size * 0.2f)}, Plain(rng, c::butter), lit);
                }
                x += size * rng.Range(1.3f, 2.2f);
            }
        }
    }
    cv.Vignette({W / 2, H * 0.35f}, 0.25f);
    Bind(cv, BindingCloth(rng, {c::plum, c::navy, c::gold, c::teal}, u), u);
    return cv.ToImage();
}

void Boat(Canvas& cv, Rng& rng, float x, float water, float size, float u)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    const Col hullColour = Pick(rng, {c::brick, c::brown, c::navy, c::teal});
    Contour hull;
    for (int i = 0; i <= 20; ++i)
    {
        const float t = float(i) / 20;
        hull.push_back({x - size * 0.6f + size * 1.2f * t, water + size * 0.12f * std::sin(kPi * t) * 1.6f});
    }
    hull.push_back({x + size * 0.75f, water - size * 0.18f});
    hull.push_back({x - size * 0.75f, water - size * 0.18f});
    cv.Thread({x, water - size * 0.18f}, {x, water - size * 1.3f}, 5 * u, c::brown, 1);
    const Fabric sail = Cloth(rng, c::cream, Pick(rng, {c::brick, c::denim, c::coral, c::teal}),
                              Print::Stripes, 14 * u, kPi / 2);
    cv.Sew({Tri(x - 3 * u, water - size * 1.25f, x - 3 * u, water - size * 0.3f, x - size * 0.6f,
                water - size * 0.3f)},
           sail, f);
    cv.Sew({Tri(x + 3 * u, water - size * 1.2f, x + 3 * u, water - size * 0.3f, x + size * 0.45f,
                water - size * 0.3f)},
           Plain(rng, c::white), f);
    cv.Sew({Tri(x, water - size * 1.3f, x, water - size * 1.15f, x + size * 0.2f, water - size * 1.22f)},
           Plain(rng, c::coral), f);
    cv.Sew({hull}, Cloth(rng, hullColour, Tint(hullColour, 1.3f), Print::Stripes, 8 * u, kPi / 2), f);
}

void Lighthouse(Canvas& cv, Rng& rng, float x, float water, float size, float u)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    Contour rock =
        Polar(x, water, size * 0.55f, 60,
              [&](float a) { return (0.85f + 0.15f * std::sin(5 * a + 1)) * (a > kPi ? 1.0f : 0.5f); });
    cv.Sew({rock}, Cloth(rng, c::charcoal, Tint(c::charcoal, 1.4f), Print::Dots, 9 * u), f);
    const float top = water - size * 1.6f, bw = size * 0.3f, tw = size * 0.2f;
    const Contour tower{
        {x - bw, water - size * 0.2f}, {x + bw, water - size * 0.2f}, {x + tw, top}, {x - tw, top}};
    cv.Sew({tower}, Plain(rng, c::white), f);
    Finish band = f;
    band.shadow = 0;
    band.stitchInset = 0;
    for (int k = 0; k < 3; ++k)
    {
        const float y0 = water - size * 0.2f - (k * 2 + 1) * size * 0.23f, y1 = y0 - size * 0.23f;
        auto half = [&](float y)
        { return bw + (tw - bw) * (water - size * 0.2f - y) / (water - size * 0.2f - top); };
        cv.Sew({{{x - half(y0), y0}, {x + half(y0), y0}, {x + half(y1), y1}, {x - half(y1), y1}}},
               Cloth(rng, c::brick, Tint(c::brick, 0.85f), Print::Gingham, 6 * u), band);
    }
    Finish beam;
    beam.puff = 0;
    beam.shadow = 0;
    cv.Sew(
        {Tri(x, top - size * 0.15f, x - size * 2.6f, top - size * 0.5f, x - size * 2.6f, top + size * 0.1f)},
        Plain(rng, Lerp(c::butter, c::white, 0.4f)), beam);
    cv.Sew({Rect(x - tw * 1.1f, top - size * 0.3f, tw * 2.2f, size * 0.3f)}, Plain(rng, c::butter), f);
    cv.Sew({Tri(x - tw * 1.4f, top - size * 0.3f, x + tw * 1.4f, top - size * 0.3f, x, top - size * 0.55f)},
           Plain(rng, c::navy), f);
}

Image SewnSea(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    Canvas cv(w, h, c::sky);
    const bool dawn = rng.Unit() < 0.35f;
    const float horizon = H * rng.Range(0.42f, 0.52f);
    const Pt sun{rng.Range(0.2f, 0.8f) * W, horizon * rng.Range(0.35f, 0.7f)};
    Sky(cv, rng,
        dawn ? std::vector<Col>{c::lilac, c::rose, c::peach, c::butter}
             : std::vector<Col>{Tint(c::denim, 1.35f), c::sky, Tint(c::sky, 1.3f)},
        horizon, u, dawn ? 3 : 1, sun);
    Sun(cv, rng, sun, rng.Range(30, 46) * u, u, dawn ? c::coral : c::butter);
    if (!dawn)
        for (int i = rng.Int(1, 3); i > 0; --i)
        {
            const float cwid = rng.Range(100, 170) * u;
            cv.Sew({Cloud(rng.Range(0.0f, 0.9f) * W, rng.Range(0.25f, 0.7f) * horizon, cwid, rng)},
                   Cloth(rng, c::white, Tint(c::sky, 1.35f), Print::Dots, 10 * u), Applique(u));
        }
    const std::vector<Col> blues{c::teal, c::denim, c::aqua, c::navy, Tint(c::teal, 0.75f), c::sky};
    const int bands = rng.Int(5, 7);
    const int boatBand = rng.Int(1, 2), lightBand = rng.Unit() < 0.5f ? 0 : -1;
    const float lightX = rng.Unit() < 0.5f ? W * 0.85f : W * 0.15f;
    for (int k = 0; k < bands; ++k)
    {
        const float t = float(k) / float(bands);
        const float top = horizon + (H - horizon) * (t * 0.9f);
        const float lambda = (40 + 50 * t) * u, amp = (5 + 10 * t) * u, ph = rng.Range(0, 100);
        const bool scallop = rng.Unit() < 0.5f;
        const Contour band = Band(
            -30, W + 30, H + 30,
            [&](float x)
            {
                const float s = std::sin((x + ph) * kPi / lambda);
                return top - amp * (scallop ? std::fabs(s) : 0.5f + 0.5f * s);
            },
            2);
        const Col b = blues[size_t(k + rng.Int(0, 1)) % blues.size()];
        Fabric cloth = AnyPrint(rng, Tint(b, 0.95f + 0.05f * k), Tint(b, 1.35f), u);
        if (rng.Unit() < 0.3f)
            cloth = Cloth(rng, b, Tint(b, 1.35f), Print::Scales, 18 * u);
        Finish f = Applique(u);
        f.stitchInset = 4 * u;
        f.thread = c::white;
        cv.Sew({band}, cloth, f);
        if (k == lightBand)
            Lighthouse(cv, rng, lightX, top + 10 * u, rng.Range(90, 120) * u, u);
        if (k == boatBand)
            Boat(cv, rng, rng.Range(0.3f, 0.7f) * W, top + 14 * u, rng.Range(90, 130) * u, u);
    }
    for (int n = rng.Int(2, 5); n > 0; --n)
    {
        const Pt p{rng.Range(0.1f, 0.9f) * W, rng.Range(0.15f, 0.8f) * horizon};
        const float s = rng.Range(8, 14) * u;
        cv.Stitch({{p.x - s, p.y - s * 0.4f}, {p.x - s * 0.5f, p.y - s * 0.6f}, {p.x, p.y}}, c::charcoal,
                  3 * u, 0.6f * u, 2 * u);
        cv.Stitch({{p.x, p.y}, {p.x + s * 0.5f, p.y - s * 0.6f}, {p.x + s, p.y - s * 0.4f}}, c::charcoal,
                  3 * u, 0.6f * u, 2 * u);
    }
    Bind(cv, BindingCloth(rng, {c::navy, c::brick, c::teal, c::mustard}, u), u);
    return cv.ToImage();
}

void Flower(Canvas& cv, Rng& rng, Pt head, float ground, float size, float u, const std::vector<Col>& scheme)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    const float bend = rng.Range(-0.25f, 0.25f) * size;
    Contour stem;
    for (int i = 0; i <= 12; ++i)
    {
        const float t = float(i) / 12;
        stem.push_back({head.x + bend * std::sin(kPi * t), head.y + (ground - head.y) * t});
    }
    const Fabric green = Cloth(rng, c::moss, Tint(c::moss, 0.8f), Print::Stripes, 6 * u, kPi / 2);
    cv.Sew({Ribbon(stem, std::max(3.0f, 7 * u))}, green, f);
    for (int k = rng.Int(1, 2); k > 0; --k)
    {
        const float t = rng.Range(0.35f, 0.8f), side = (k & 1) ? 1.0f : -1.0f;
        const Pt base{head.x + bend * std::sin(kPi * t), head.y + (ground - head.y) * t};
        cv.Sew({Leaf(base, {base.x + side * size * 0.55f, base.y - size * 0.25f}, size * 0.28f)},
               AnyPrint(rng, c::forest, c::sage, u), f);
    }
    const Col petal = Pick(rng, scheme);
    const Fabric petals = AnyPrint(rng, petal, Tint(petal, 1.35f), u);
    const float r = size * 0.42f;
    switch (rng.Int(0, 3))
    {
    case 0: // daisy
        cv.Sew({Polar(head.x, head.y, r, 120,
                      [](float a) { return 0.55f + 0.45f * std::fabs(std::cos(4 * a)); })},
               petals, f);
        break;
    case 1: // tulip
    {
        Contour cup;
        for (int i = 0; i <= 20; ++i)
        {
            const float t = float(i) / 20, x = head.x - r + 2 * r * t;
            const float notch = std::fabs(std::sin(t * 3 * kPi));
            cup.push_back({x, head.y - r * 0.6f - r * 0.55f * notch});
        }
        for (int i = 20; i >= 0; --i)
        {
            const float a = kPi * i / 20;
            cup.push_back({head.x + r * std::cos(a), head.y - r * 0.6f + r * 1.3f * std::sin(a)});
        }
        cv.Sew({cup}, petals, f);
        break;
    }
    case 2: // round rose
        cv.Sew({Polar(head.x, head.y, r, 90, [](float a) { return 0.9f + 0.1f * std::cos(5 * a); })}, petals,
               f);
        cv.Sew(
            {Polar(head.x, head.y, r * 0.6f, 60, [](float a) { return 0.9f + 0.1f * std::cos(5 * a + 1); })},
            AnyPrint(rng, Tint(petal, 0.8f), petal, u), f);
        break;
    default: // sunflower
        cv.Sew({Star(head.x, head.y, r * 1.1f, r * 0.7f, 14, rng.Range(0, 1))},
               Cloth(rng, c::mustard, c::butter, Print::Stripes, 6 * u), f);
        break;
    }
    cv.Sew({Circle(head.x, head.y, r * 0.28f)}, Cloth(rng, c::brown, c::butter, Print::Dots, 5 * u), f);
}

void Butterfly(Canvas& cv, Rng& rng, Pt at, float size, float u)
{
    Finish f = Applique(u);
    f.puff = 4 * u;
    f.stitchInset = 3 * u;
    const Col wing = Pick(rng, {c::lilac, c::coral, c::sky, c::butter, c::rose});
    const Fabric cloth = AnyPrint(rng, wing, Tint(wing, 0.75f), u);
    const float tilt = rng.Range(-0.4f, 0.4f);
    for (int side = -1; side <= 1; side += 2)
    {
        cv.Sew({Turned(Ellipse(at.x + side * size * 0.5f, at.y - size * 0.3f, size * 0.5f, size * 0.38f), at,
                       tilt + side * 0.5f)},
               cloth, f);
        cv.Sew({Turned(Ellipse(at.x + side * size * 0.38f, at.y + size * 0.3f, size * 0.34f, size * 0.26f),
                       at, tilt - side * 0.4f)},
               cloth, f);
    }
    cv.Sew({Turned(Ellipse(at.x, at.y, size * 0.1f, size * 0.5f), at, tilt)}, Plain(rng, c::charcoal), f);
}

Image SewnGarden(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    Canvas cv(w, h, c::cream);
    const Col back = Pick(rng, {c::cream, Tint(c::sky, 1.3f), Tint(c::sage, 1.5f), c::linen});
    Finish bg = Ground(u, 2, 22);
    bg.quiltThread = Tint(back, 1.2f);
    cv.Sew({Rect(-20, -20, W + 40, H + 40)}, Cloth(rng, back, Tint(back, 0.9f), Print::Ditsy, 20 * u), bg);
    if (rng.Unit() < 0.6f)
    {
        const Pt sun{rng.Unit() < 0.5f ? W * 0.12f : W * 0.88f, H * 0.16f};
        Sun(cv, rng, sun, 40 * u, u, c::mustard);
    }
    const float ground = H * rng.Range(0.74f, 0.82f);
    if (rng.Unit() < 0.65f)
    {
        Finish f = Applique(u);
        f.puff = 4 * u;
        const float top = ground - H * rng.Range(0.22f, 0.3f), plank = 30 * u;
        const Fabric wood = Cloth(rng, c::white, Tint(c::linen, 0.95f), Print::Stripes, 5 * u, kPi / 2);
        cv.Sew({Rect(-10, top + 25 * u, W + 20, 14 * u)}, wood, f);
        cv.Sew({Rect(-10, ground - 40 * u, W + 20, 14 * u)}, wood, f);
        for (float x = 10 * u; x < W; x += plank * 1.55f)
            cv.Sew({{{x, ground + 10 * u},
                     {x, top + 12 * u},
                     {x + plank / 2, top},
                     {x + plank, top + 12 * u},
                     {x + plank, ground + 10 * u}}},
                   wood, f);
    }
    // Two rows of flowers, the far ones smaller, so the whole bed is in bloom.
    for (int row = 0; row < 2; ++row)
    {
        const int flowers = row == 0 ? rng.Int(5, 7) : rng.Int(6, 8);
        for (int i = 0; i < flowers; ++i)
        {
            const float x = W * (i + 0.5f + rng.Range(-0.3f, 0.3f)) / flowers;
            const float size = (row == 0 ? rng.Range(70, 100) : rng.Range(95, 140)) * u;
            const float lift = row == 0 ? rng.Range(2.0f, 3.0f) : rng.Range(0.9f, 1.9f);
            Flower(cv, rng, {x, ground - size * lift}, ground + 20 * u, size, u, scheme);
        }
    }
    Finish grass = Applique(u);
    grass.stitchInset = 5 * u;
    const float ph = rng.Range(0, 6);
    cv.Sew(
        {Band(-30, W + 30, H + 30, [&](float x) { return ground + 6 * u * std::sin(x / W * 14 + ph); })},
        Cloth(rng, c::moss, Tint(c::moss, 1.25f), rng.Unit() < 0.5f ? Print::Gingham : Print::Ditsy, 14 * u),
        grass);
    for (int n = rng.Int(2, 3); n > 0; --n)
        Butterfly(cv, rng, {rng.Range(0.15f, 0.85f) * W, rng.Range(0.08f, 0.28f) * H}, rng.Range(30, 44) * u,
                  u);
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// A turned vessel: its half width along its height.
template <class F> Contour Lathe(float cx, float bottom, float height, F half)
{
    Contour c;
    for (int i = 0; i <= 30; ++i)
    {
        const float t = float(i) / 30;
        c.push_back({cx + half(t), bottom - height * t});
    }
    for (int i = 30; i >= 0; --i)
    {
        const float t = float(i) / 30;
        c.push_back({cx - half(t), bottom - height * t});
    }
    return c;
}

void Fruit(Canvas& cv, Rng& rng, Pt at, float r, float u)
{
    Finish f = Applique(u);
    f.puff = 6 * u;
    f.stitchInset = 3.5f * u;
    switch (rng.Int(0, 3))
    {
    case 0: // apple
    {
        const Col skin = Pick(rng, {c::brick, c::coral, c::sage, c::mustard});
        cv.Sew(
            {Polar(at.x, at.y, r, 72,
                   [](float a) { return 1.0f - 0.12f * std::pow(std::max(0.0f, -std::sin(a)), 8.0f) * 2; })},
            AnyPrint(rng, skin, Tint(skin, 1.3f), u), f);
        cv.Thread({at.x, at.y - r * 0.8f}, {at.x + r * 0.1f, at.y - r * 1.2f}, 3 * u, c::brown, 1);
        cv.Sew({Leaf({at.x + r * 0.08f, at.y - r * 1.05f}, {at.x + r * 0.6f, at.y - r * 1.3f}, r * 0.3f)},
               Plain(rng, c::moss), f);
        break;
    }
    case 1: // pear
    {
        const Col skin = Pick(rng, {c::butter, c::sage, c::mustard});
        cv.Sew({Lathe(at.x, at.y + r, r * 2.3f,
                      [&](float t) {
                          return r * (0.95f * std::sin(kPi * std::min(t * 1.35f, 1.0f) * 0.5f + 0.5f) *
                                      (1.0f - 0.55f * t));
                      })},
               AnyPrint(rng, skin, Tint(skin, 0.8f), u), f);
        cv.Thread({at.x, at.y - r * 1.2f}, {at.x - r * 0.1f, at.y - r * 1.55f}, 3 * u, c::brown, 1);
        break;
    }
    case 2: // orange
        cv.Sew({Circle(at.x, at.y, r * 0.9f)},
               Cloth(rng, c::terracotta, Tint(c::mustard, 1.1f), Print::Dots, 6 * u), f);
        break;
    default: // grapes
    {
        const Col berry = Pick(rng, {c::plum, c::lilac, c::sage});
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - row; ++i)
            {
                const float gx = at.x + (i - (3 - row) * 0.5f) * r * 0.5f,
                            gy = at.y - r * 0.6f + row * r * 0.45f;
                cv.Sew({Circle(gx, gy, r * 0.28f)}, AnyPrint(rng, berry, Tint(berry, 1.3f), u), f);
            }
        break;
    }
    }
}

Image SewnStillLife(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    Canvas cv(w, h, c::cream);
    const float table = H * rng.Range(0.6f, 0.68f);
    const Col wall =
        Pick(rng, {c::cream, c::linen, Tint(c::sage, 1.4f), Tint(c::rose, 1.4f), Tint(c::sky, 1.3f)});
    Finish wf = Ground(u, 4, 26);
    wf.quiltThread = Tint(wall, 1.2f);
    cv.Sew({Rect(-20, -20, W + 40, table + 40)},
           Cloth(rng, wall, Tint(wall, 0.85f), rng.Unit() < 0.5f ? Print::Stripes : Print::Ditsy, 26 * u,
                 rng.Unit() < 0.5f ? kPi / 2 : 0),
           wf);
    const Col clothColour = Pick(rng, {c::brick, c::denim, c::teal, c::moss, c::rose});
    Finish tf = Applique(u);
    tf.stitchInset = 6 * u;
    const Fabric tableCloth =
        Cloth(rng, c::white, clothColour, rng.Unit() < 0.6f ? Print::Gingham : Print::Plaid, 20 * u);
    const float scallop = 40 * u;
    cv.Sew({Band(-30, W + 30, H + 30, [&](float) { return table; })}, tableCloth, tf);
    // The front drape with a scalloped hem.
    Contour drape{{-30, table + 40 * u}};
    for (float x = -30; x <= W + 30; x += 2)
        drape.push_back({x, H * 0.86f + 14 * u * std::fabs(std::sin(x * kPi / scallop))});
    drape.push_back({W + 30, table + 40 * u});
    Finish df = tf;
    df.shadow = 0.45f;
    df.shadowOffset = 6 * u;
    cv.Sew({drape}, tableCloth, df);

    // Two or three things on the table, left to right.
    const int things = rng.Int(2, 3);
    std::vector<int> order{0, 1, 2, 3};
    for (int i = 3; i > 0; --i)
        std::swap(order[size_t(i)], order[size_t(rng.Int(0, i))]);
    for (int i = 0; i < things; ++i)
    {
        const float x = W * (0.24f + 0.52f * float(i) / float(things - 1)) + rng.Range(-0.03f, 0.03f) * W;
        const float base = table + rng.Range(20, 40) * u;
        Finish f = Applique(u);
        switch (order[size_t(i)])
        {
        case 0: // vase of flowers
        {
            const float vh = rng.Range(190, 240) * u, vw = vh * rng.Range(0.28f, 0.36f);
            const int stems = rng.Int(3, 5);
            for (int k = 0; k < stems; ++k)
            {
                const float fx = x + (float(k) - float(stems - 1) / 2) * vw * 0.95f + rng.Range(-8, 8) * u;
                Flower(cv, rng, {fx, base - vh - rng.Range(30, 100) * u}, base - vh * 0.6f,
                       rng.Range(80, 110) * u, u, scheme);
            }
            const Col glaze = Pick(rng, scheme);
            cv.Sew({Lathe(x, base, vh,
                          [&](float t) {
                              return vw * (0.55f + 0.45f * std::sin(kPi * std::min(t * 1.25f, 1.0f))) *
                                     (t > 0.85f ? 0.75f : 1.0f);
                          })},
                   AnyPrint(rng, glaze, Tint(glaze, 1.35f), u), f);
            break;
        }
        case 1: // bowl of fruit
        {
            const float bw = rng.Range(180, 230) * u;
            for (int k = 0; k < 3; ++k)
                Fruit(cv, rng, {x + (k - 1) * bw * 0.42f, base - bw * 0.42f - (k == 1 ? bw * 0.12f : 0.0f)},
                      bw * 0.22f, u);
            Contour bowl;
            for (int k = 0; k <= 30; ++k)
            {
                const float a = kPi * k / 30;
                bowl.push_back({x + bw * 0.55f * std::cos(a), base - bw * 0.36f + bw * 0.36f * std::sin(a)});
            }
            const Col glaze = Pick(rng, scheme);
            cv.Sew({bowl}, AnyPrint(rng, glaze, c::white, u), f);
            break;
        }
        case 2: // teapot
        {
            const float r = rng.Range(80, 100) * u;
            const Col glaze = Pick(rng, scheme);
            const Fabric cloth = AnyPrint(rng, glaze, Tint(glaze, 1.4f), u);
            const Pt body{x, base - r * 0.95f};
            Contour spout{{body.x + r * 0.7f, body.y + r * 0.2f},
                          {body.x + r * 1.5f, body.y - r * 0.6f},
                          {body.x + r * 1.62f, body.y - r * 0.55f},
                          {body.x + r * 0.85f, body.y + r * 0.45f}};
            cv.Sew({spout}, cloth, f);
            cv.Sew({Ellipse(body.x - r * 0.95f, body.y, r * 0.45f, r * 0.5f),
                    Ellipse(body.x - r * 0.95f, body.y, r * 0.28f, r * 0.32f)},
                   cloth, f);
            cv.Sew({Ellipse(body.x, body.y, r, r * 0.9f)}, cloth, f);
            cv.Sew({Ellipse(body.x, body.y - r * 0.88f, r * 0.45f, r * 0.14f)}, Plain(rng, Tint(glaze, 0.8f)),
                   f);
            cv.Sew({Circle(body.x, body.y - r * 1.05f, r * 0.12f)}, Plain(rng, Tint(glaze, 0.8f)), f);
            break;
        }
        default: // cups
        {
            const float cw = rng.Range(55, 70) * u;
            for (int k = 0; k < 2; ++k)
            {
                const float cx = x + (k - 0.5f) * cw * 2.4f, cb = base - k * 4 * u;
                const Col glaze = Pick(rng, scheme);
                const Fabric cloth = AnyPrint(rng, glaze, c::white, u);
                cv.Sew({Ellipse(cx + cw * 0.75f, cb - cw * 0.55f, cw * 0.3f, cw * 0.32f),
                        Ellipse(cx + cw * 0.75f, cb - cw * 0.55f, cw * 0.17f, cw * 0.19f)},
                       cloth, f);
                cv.Sew(
                    {Lathe(cx, cb, cw * 1.1f, [&](float t) { return cw * (0.55f + 0.25f * std::sqrt(t)); })},
                    cloth, f);
                cv.Sew({Ellipse(cx, cb + 2 * u, cw * 1.05f, cw * 0.18f)}, Plain(rng, Tint(glaze, 1.3f)), f);
            }
            break;
        }
        }
    }
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// ---- The title screen ---------------------------------------------------

// A quilt spread over the whole screen, a little turned: blocks of many kinds
// in soft colours, so the badge and the menu stand out in front of it.
Image TitleQuilt(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f;
    const std::vector<Col> scheme{c::rose, c::sage,  c::mustard, c::denim,
                                  c::teal, c::coral, c::plum,    c::moss};
    auto soft = [](Col k) { return Lerp(k, c::linen, 0.3f); };
    Canvas cv(w, h, c::linen);
    Fabric sash = Cloth(rng, c::cream, Tint(c::cream, 0.9f), Print::Dots, 9 * u);
    cv.Sew({Rect(-20, -20, float(w) + 40, float(h) + 40)}, sash, Ground(u, 2, 18));

    const float s = 112 * u, gap = 16 * u, turn = -0.05f;
    const Pt centre{float(w) / 2, float(h) / 2};
    Finish piece = Applique(u);
    piece.stitchInset = 0;
    piece.shadow = 0.2f;
    piece.shadowOffset = std::max(1.0f, 1.5f * u);
    piece.puff = 6 * u;
    Finish back = piece;
    back.shadow = 0.35f;
    back.shadowOffset = 4 * u;
    auto place = [&](Contour c) { return Turned(std::move(c), centre, turn); };
    const int cols = int(float(w) / (s + gap)) + 3, rows = int(float(h) / (s + gap)) + 3;
    const float ox = centre.x - float(cols) * (s + gap) / 2, oy = centre.y - float(rows) * (s + gap) / 2;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
        {
            const float x = ox + float(i) * (s + gap), y = oy + float(j) * (s + gap);
            std::vector<Fabric> cloths;
            const Col light = rng.Unit() < 0.6f ? c::white : Tint(soft(Pick(rng, scheme)), 1.5f);
            cloths.push_back(Cloth(rng, light, Tint(light, 0.9f), Print::Ditsy, 11 * u));
            const Col a = soft(Pick(rng, scheme));
            Col b = soft(Pick(rng, scheme));
            if (b.r == a.r && b.g == a.g)
                b = Tint(a, 0.75f);
            cloths.push_back(AnyPrint(rng, a, b, u));
            cloths.push_back(AnyPrint(rng, b, a, u));
            cloths.push_back(AnyPrint(rng, soft(Pick(rng, scheme)), light, u));
            cv.Sew({place(Rect(x, y, s, s))}, cloths[0], back);
            for (const Piece& p : Block(rng.Int(0, 6), x, y, s, rng))
                cv.Sew({place(p.outline)}, cloths[size_t(std::min(p.cloth, 3))], piece);
            Contour edge = place(Rect(x + 5 * u, y + 5 * u, s - 10 * u, s - 10 * u));
            edge.push_back(edge.front());
            cv.Stitch(edge, c::cream, std::max(2.0f, 6 * u), std::max(1.5f, 4 * u), std::max(0.8f, 1.2f * u));
        }
    cv.Vignette({float(w) * 0.45f, float(h) * 0.45f}, 0.55f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cv.Multiply(x, y, 0.9f);
    return cv.ToImage();
}

// ---- Tables under the workspace ----------------------------------------

Image Table(int w, int h, Rng& rng, Col ground, Print print, int quilt, float gap)
{
    const float u = float(h) / 768.0f;
    Canvas cv(w, h, ground);
    Fabric cloth = Cloth(rng, ground, Tint(ground, print == Print::Stars ? 1.2f : 0.9f), print,
                         (print == Print::Stars ? 44.0f : 26.0f) * u);
    Finish f = Ground(u, quilt, gap);
    f.quiltThread = Tint(ground, 1.25f);
    f.quiltCentre = {float(w) / 2 - 112 * u, float(h) / 2 - 74 * u}; // the workspace's centre
    cv.Sew({Rect(-20, -20, float(w) + 40, float(h) + 40)}, cloth, f);
    cv.Vignette({float(w) * 0.4f, float(h) * 0.4f}, 0.35f);
    return cv.ToImage();
}

Image TableBlue(int w, int h, Rng& rng)
{
    return Table(w, h, rng, Tint(c::denim, 0.9f), Print::Twill, 2, 48);
}
Image TableGreen(int w, int h, Rng& rng)
{
    return Table(w, h, rng, Tint(c::moss, 0.85f), Print::Gingham, 4, 40);
}
Image TableRed(int w, int h, Rng& rng)
{
    return Table(w, h, rng, Tint(c::brick, 0.8f), Print::Velvet, 1, 44);
}
Image TableNight(int w, int h, Rng& rng)
{
    return Table(w, h, rng, Tint(c::navy, 0.85f), Print::Stars, 3, 52);
}
Image TableSand(int w, int h, Rng& rng)
{
    return Table(w, h, rng, Tint(c::linen, 0.85f), Print::Plaid, 2, 40);
}
} // namespace

const std::vector<SewnKind>& SewnKinds()
{
    static const std::vector<SewnKind> kinds{
        {"sewn_quilt", SewnQuilt},
        {"sewn_medallion", SewnMedallion},
        {"sewn_landscape", SewnLandscape},
        {"sewn_night", SewnNight},
        {"sewn_sea", SewnSea},
        {"sewn_garden", SewnGarden},
        {"sewn_still_life", SewnStillLife},
        {"table_blue", TableBlue},
        {"table_green", TableGreen},
        {"table_red", TableRed},
        {"table_night", TableNight},
        {"table_sand", TableSand},
        {"title_quilt", TitleQuilt},
    };
    return kinds;
}
} // namespace datagen
