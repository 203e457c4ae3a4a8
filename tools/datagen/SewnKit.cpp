/*
 * Builds the cloths, finishes and motifs that pictures are sewn from, then the larger parts: sky
 * bands, binding and colour schemes. A motif turns its size into contours, picks a Fabric and a
 * Finish, and hands all three to Canvas::Sew, where later pieces lie over earlier ones. y grows
 * downwards, so heights are taken off the ground line. Each Cloth takes a value from the shared
 * Rng, so adding or moving one changes the random choices that follow.
 */
#include "LevelPictureKit.h"

#include <algorithm>
#include <cmath>

// The shared cloths, finishes and motifs, and the pieces every level picture
// is sewn with.
namespace datagen
{
using namespace sewn;

// At 1 the colour is unchanged; 1.3 goes 30 percent of the way to white, while 0.8 multiplies the
// colour by 0.8.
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
    // Half of the stripes turn by 90 degrees; the rest, and every other print, have a one in five
    // chance of 45 degrees.
    const float angle =
        (p == Print::Stripes && rng.Unit() < 0.5f) ? kPi / 2 : (rng.Unit() < 0.2f ? kPi / 4 : 0);
    Fabric f = Cloth(rng, ground, ink, p, scale, angle);
    // The partner colour ends up in the cloth either way: as the accent of a tonal print, or as
    // the ink otherwise.
    f.accent = tonal ? partner : Tint(ground, 1.4f);
    return f;
}

// The lower limits keep shadow and stitches visible in small pictures: at u = 0.25 the stitch
// width would be 0.325 and is held at 0.8.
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

Contour kit::Tri(float ax, float ay, float bx, float by, float cx, float cy)
{
    return {{ax, ay}, {bx, by}, {cx, cy}};
}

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
        // Centres are evenly spread and the middle puffs largest: of three, the outer radii are
        // 0.23 w and the middle one 0.30 w, before up to 15 percent of jitter.
        const float t = (i + 0.5f) / n;
        puffs.push_back({x + w * t, w * (0.16f + 0.14f * std::sin(kPi * t)) * rng.Range(0.85f, 1.15f)});
    }
    Contour c;
    const float base = y;
    // Walks the skyline left to right, keeping the highest puff over each x. The outer puffs reach
    // past both ends and are cut off there.
    for (float px = x; px <= x + w; px += 2)
    {
        float top = base;
        for (const Puff& p : puffs)
            if (std::fabs(px - p.x) < p.r)
                top = std::min(top, base - std::sqrt(p.r * p.r - (px - p.x) * (px - p.x)));
        c.push_back({px, top});
    }
    // Comes back right to left to close the outline, the underside sagging by w / 20 in the
    // middle.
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
    // The rays go down first; their valleys at 1.08 r stay outside the disc of radius r, so a ring
    // of their cloth shows all round.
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
    // The trunk starts 0.05 size below the ground line and ends 1.1 size above it, where either
    // kind of crown covers its top.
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
            // Tiers start at 1.0, 1.45 and 1.9 size and are 0.75 size tall, so each next one
            // overlaps the tip of the one below by 0.3 size.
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

namespace sewn
{
// The binding round every quilt: a strip of cloth with a stitched seam.
void Bind(Canvas& cv, const Fabric& fabric, float u)
{
    const float w = float(cv.Width()), h = float(cv.Height()), b = std::max(3.0f, 13 * u);
    Finish f = Applique(u);
    f.puff = b * 0.7f;
    f.shadow = 0.4f;
    f.stitchInset = b * 0.35f;
    // The first rectangle lies 40 pixels beyond the canvas, which keeps its own edge out of sight;
    // the second cuts the hole, whose edge lies b inside the picture.
    cv.Sew({Rect(-40, -40, w + 80, h + 80), Rect(b, b, w - 2 * b, h - 2 * b)}, fabric, f);
}

Fabric BindingCloth(Rng& rng, const std::vector<Col>& palette, float u)
{
    Fabric f = AnyPrint(rng, Pick(rng, palette), c::cream, u);
    // Scales and Ditsy give way to stripes, and the angle and scale AnyPrint drew are overwritten,
    // so bindings run diagonally at a size that suits the narrow strip.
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

void Sky(Canvas& cv, Rng& rng, const std::vector<Col>& bands, float bottom, float u, int quilt, Pt centre)
{
    const float w = float(cv.Width());
    const int n = int(bands.size());
    for (int i = 0; i < n; ++i)
    {
        // Each band runs from its wavy top to below the canvas and the next covers its lower part,
        // so they must be sewn top to bottom. With bottom 300 and three bands the tops lie near 0,
        // 100 and 200, except that the first starts flat above the canvas.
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
} // namespace sewn
} // namespace datagen
