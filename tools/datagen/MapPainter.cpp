#include "MapPainter.h"

#include "Fabric.h"
#include "SewnKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen
{
namespace
{
using namespace fabric;
using namespace kit;
namespace c = fabric::colour;
constexpr float kPi = 3.14159265f;

// The road's half width and the room kept beside it for scenery.
constexpr float kRoadWidth = 30.0f;
constexpr float kRoadClearance = 62.0f;

template <class T> const T& Pick(Rng& rng, const std::vector<T>& from)
{
    return from[size_t(rng.Int(0, int(from.size()) - 1))];
}

// A ridge line along the strip: a sum of sines.
struct Ridge
{
    float base, amplitude, f1, f2, p1, p2;
    float At(float x) const
    {
        return base - amplitude * (std::sin(x * f1 + p1) * 0.7f + std::sin(x * f2 + p2) * 0.3f);
    }
};

Ridge MakeRidge(Rng& rng, float base, float amplitude, float wave)
{
    return {base,
            amplitude,
            2 * kPi / (wave * rng.Range(0.8f, 1.2f)),
            2 * kPi / (wave * rng.Range(0.3f, 0.45f)),
            rng.Range(0, 2 * kPi),
            rng.Range(0, 2 * kPi)};
}

Finish Sewn(float puff, float shadow, float inset)
{
    Finish f = Applique(1);
    f.puff = puff;
    f.shadow = shadow;
    f.stitchInset = inset;
    return f;
}

// The fields of the valley: a grid of skewed patches sewn edge to edge, the
// top row cut along the foot of the hills.
void Fields(Canvas& cv, Rng& rng, const Ridge& foot, float bottom)
{
    const float w = float(cv.Width());
    const std::vector<Col> greens{Tint(c::moss, 1.05f),   c::sage,
                                  Tint(c::sage, 0.85f),   Tint(c::moss, 0.85f),
                                  Tint(c::forest, 1.25f), Lerp(c::sage, c::butter, 0.3f)};
    const std::vector<Col> crops{c::butter, c::mustard, Lerp(c::brown, c::terracotta, 0.4f), c::lilac,
                                 Lerp(c::mustard, c::moss, 0.5f)};
    std::vector<float> xs{-40};
    while (xs.back() < w + 40)
        xs.push_back(xs.back() + rng.Range(150, 260));
    const int rows = 5;
    std::vector<std::vector<Pt>> grid(xs.size(), std::vector<Pt>(rows + 1));
    for (size_t i = 0; i < xs.size(); ++i)
    {
        const float x = xs[i] + ((i == 0 || i + 1 == xs.size()) ? 0.0f : rng.Range(-20, 20));
        const float top = foot.At(x) - 8;
        for (int j = 0; j <= rows; ++j)
        {
            const float t = float(j) / rows;
            // Rows grow towards the front, as fields seen from above a hill.
            float y = top + (bottom + 30 - top) * (t * (0.6f + 0.4f * t));
            if (j > 0 && j < rows)
                y += rng.Range(-10, 10);
            grid[i][size_t(j)] = {x, y};
        }
    }
    Finish field = Sewn(7, 0.22f, 5);
    field.thread = Tint(c::cream, 1.02f);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (int j = 0; j < rows; ++j)
        {
            const Pt a = grid[i][size_t(j)], b = grid[i + 1][size_t(j)], d = grid[i][size_t(j + 1)],
                     e = grid[i + 1][size_t(j + 1)];
            Contour patch;
            if (j == 0)
                for (float x = a.x; x < b.x; x += 8)
                    patch.push_back({x, foot.At(x) - 8});
            else
                patch.push_back(a);
            patch.push_back(b);
            patch.push_back(e);
            patch.push_back(d);
            Fabric cloth;
            const float kind = rng.Unit();
            if (kind < 0.35f)
                cloth = Cloth(rng, Pick(rng, greens), Tint(Pick(rng, greens), 0.85f),
                              rng.Unit() < 0.5f ? Print::Gingham : Print::Dots, rng.Range(10, 16));
            else if (kind < 0.7f)
                // Rows of a crop: stripes along the field.
                cloth = Cloth(rng, Pick(rng, crops), Tint(Pick(rng, crops), 0.8f), Print::Stripes,
                              rng.Range(7, 11), rng.Range(-0.5f, 0.5f));
            else
                cloth = AnyPrint(rng, Pick(rng, greens), Pick(rng, crops), 1);
            cv.Sew({patch}, cloth, field);
        }
}

// A river from the hills to the front edge, wider as it comes nearer.
std::vector<Pt> RiverPath(Rng& rng, float x0, float top, float bottom)
{
    std::vector<Pt> path;
    const float phase = rng.Range(0, 2 * kPi), sway = rng.Range(30, 55);
    for (float y = top; y <= bottom + 20; y += 6)
        path.push_back({x0 + sway * std::sin(y / 70.0f + phase) * (y - top) / (bottom - top), y});
    return path;
}

void River(Canvas& cv, Rng& rng, const std::vector<Pt>& path)
{
    Fabric water = Cloth(rng, Tint(c::sky, 0.9f), Tint(c::sky, 1.25f), Print::Twill, 6);
    Finish f = Sewn(5, 0.25f, 3.5f);
    f.thread = c::white;
    f.quilt = 1;
    f.quiltGap = 14;
    f.quiltThread = Tint(c::sky, 1.35f);
    Contour left, right;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const Pt a = path[i == 0 ? 0 : i - 1], b = path[std::min(i + 1, path.size() - 1)];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(std::hypot(dx, dy), 1e-4f);
        const float t = float(i) / float(path.size() - 1), half = 7 + 22 * t;
        left.push_back({path[i].x - dy / len * half, path[i].y + dx / len * half});
        right.push_back({path[i].x + dy / len * half, path[i].y - dx / len * half});
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    cv.Sew({left}, water, f);
}

std::vector<Pt> RoadPath(const MapRoad& road, float width)
{
    std::vector<Pt> path;
    for (float x = road.margin - 40; x <= width - road.margin + 40; x += 6)
        path.push_back({x, road.At(std::clamp(x, road.margin, width - road.margin))});
    return path;
}

void Road(Canvas& cv, Rng& rng, const std::vector<Pt>& path)
{
    Fabric lane = Cloth(rng, Lerp(c::linen, c::mustard, 0.25f), Tint(c::linen, 0.85f), Print::Twill, 5);
    Finish f = Sewn(6, 0.3f, 5);
    f.thread = Tint(c::brown, 0.9f);
    f.stitchLength = 7;
    f.stitchGap = 5;
    cv.Sew({Ribbon(path, kRoadWidth)}, lane, f);
}

// Planks across the river where the road meets it.
void Bridge(Canvas& cv, Rng& rng, const std::vector<Pt>& river, const MapRoad& road)
{
    for (size_t i = 0; i < river.size(); ++i)
    {
        const Pt p = river[i];
        if (std::fabs(p.y - road.At(p.x)) > 4)
            continue;
        const float slope = (road.At(p.x + 4) - road.At(p.x - 4)) / 8, angle = std::atan(slope);
        const Fabric wood =
            Cloth(rng, Tint(c::brown, 1.2f), Tint(c::brown, 0.9f), Print::Stripes, 6, kPi / 2);
        Finish f = Sewn(4, 0.45f, 3);
        const float half = 46, deck = kRoadWidth + 8;
        cv.Sew({Turned(Rect(p.x - half, p.y - deck / 2, 2 * half, deck), p, angle)}, wood, f);
        for (float side : {-1.0f, 1.0f})
        {
            const Pt a{p.x - half, p.y + side * deck / 2}, b{p.x + half, p.y + side * deck / 2};
            const auto turn = [&](Pt q)
            {
                const float dx = q.x - p.x, dy = q.y - p.y;
                return Pt{p.x + dx * std::cos(angle) - dy * std::sin(angle),
                          p.y + dx * std::sin(angle) + dy * std::cos(angle)};
            };
            cv.Thread(turn(a), turn(b), 4, Tint(c::brown, 0.7f), 1);
        }
        i += 20;
    }
}

// Scenery in the pockets the road leaves: a village, a wood, an orchard, a
// pond or haystacks, the ground line given.
void Village(Canvas& cv, Rng& rng, float x, float ground)
{
    const std::vector<Col> walls{c::cream, c::butter, c::peach, c::white, c::linen};
    const int n = rng.Int(2, 3);
    Tree(cv, rng, x - 80, ground - 18, 30, 1, {c::moss, c::forest, c::sage});
    for (int k = 0; k < n; ++k)
        House(cv, rng, x - 45 + float(k) * 52 + rng.Range(-6, 6), ground - float(k % 2) * 16,
              rng.Range(40, 52), 0.8f, walls);
}

void Wood(Canvas& cv, Rng& rng, float x, float ground)
{
    const int n = rng.Int(5, 8);
    for (int k = 0; k < n; ++k)
    {
        const float row = float(k % 2);
        Tree(cv, rng, x - 90 + float(k) * 180 / float(n) + rng.Range(-8, 8), ground - 24 + row * 22,
             rng.Range(28, 40), 1, {c::forest, c::moss, Tint(c::forest, 1.2f), c::teal});
    }
}

void Orchard(Canvas& cv, Rng& rng, float x, float ground)
{
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k)
        {
            const float tx = x - 70 + float(k) * 70 + float(row) * 30, g = ground - 30 + float(row) * 34;
            Tree(cv, rng, tx, g, 30, 1, {c::moss, c::sage});
            for (int a = 0; a < 4; ++a)
                cv.Cross({tx + rng.Range(-12, 12), g - 40 + rng.Range(-10, 8)}, 5, c::brick);
        }
}

void Pond(Canvas& cv, Rng& rng, float x, float ground)
{
    Fabric water = Cloth(rng, Tint(c::sky, 0.85f), Tint(c::sky, 1.2f), Print::Twill, 5);
    Finish f = Sewn(6, 0.2f, 4);
    f.thread = c::white;
    f.quilt = 3;
    f.quiltGap = 12;
    f.quiltCentre = {x, ground - 30};
    f.quiltThread = Tint(c::sky, 1.3f);
    cv.Sew({Ellipse(x, ground - 30, 95, 34, 60)}, water, f);
    for (int k = 0; k < 6; ++k)
    {
        const float rx = x + (k < 3 ? -90 : 70) + float(k % 3) * 8;
        cv.Thread({rx, ground - 22}, {rx + rng.Range(-4, 4), ground - 52 - rng.Range(0, 10)}, 2.2f, c::forest,
                  1);
    }
    // A duck.
    const Fabric yellow = Plain(rng, c::butter);
    cv.Sew({Ellipse(x + 10, ground - 34, 14, 8, 24)}, yellow, Sewn(2, 0.3f, 0));
    cv.Sew({Circle(x + 22, ground - 44, 6)}, yellow, Sewn(2, 0.3f, 0));
}

void Haystacks(Canvas& cv, Rng& rng, float x, float ground)
{
    for (int k = 0; k < 3; ++k)
    {
        const float hx = x - 70 + float(k) * 70, g = ground - float(k % 2) * 18, r = rng.Range(24, 30);
        Contour dome = Polar(hx, g, r, 48, [](float a) { return std::sin(a) > 0 ? 0.35f : 1.0f; });
        Fabric hay =
            Cloth(rng, c::mustard, Tint(c::butter, 1.05f), Print::Stripes, 5, rng.Range(-0.3f, 0.3f));
        cv.Sew({dome}, hay, Sewn(5, 0.35f, 3));
    }
}

bool Overlaps(const std::vector<MapArea>& areas, float x0, float y0, float x1, float y1)
{
    for (const MapArea& a : areas)
        if (x0 < a.x + a.width && a.x < x1 && y0 < a.y + a.height && a.y < y1)
            return true;
    return false;
}

// A lumpy cloud: round puffs along its middle line, bumpier on top.
Contour Billow(Rng& rng, float x0, float x1, float mid, float up, float down)
{
    struct Puff
    {
        float x, r;
    };
    std::vector<Puff> puffs;
    const int n = rng.Int(6, 8);
    for (int i = 0; i < n; ++i)
    {
        const float t = (float(i) + 0.5f) / float(n);
        puffs.push_back({x0 + (x1 - x0) * t, (0.45f + 0.55f * std::sin(kPi * t)) * rng.Range(0.8f, 1.1f)});
    }
    const auto lift = [&](float x, float reach)
    {
        float best = 0;
        for (const Puff& p : puffs)
        {
            const float r = p.r * (x1 - x0) / float(n) * 1.1f, d = x - p.x;
            if (std::fabs(d) < r)
                best = std::max(best, std::sqrt(r * r - d * d) / r * p.r);
        }
        return best * reach;
    };
    Contour c;
    for (float x = x0; x <= x1; x += 3)
        c.push_back({x, mid - lift(x, up)});
    for (float x = x1; x >= x0; x -= 3)
        c.push_back({x, mid + lift(x, down) * 0.9f});
    return c;
}

// White wool clouds.
void Clouds(Canvas& cv, Rng& rng, float sky)
{
    const float w = float(cv.Width());
    Fabric wool = Cloth(rng, c::white, Tint(c::white, 0.95f), Print::Dots, 12);
    Finish f = Sewn(8, 0.15f, 5);
    f.thread = Tint(c::sky, 0.9f);
    for (float x = rng.Range(40, 300); x < w; x += rng.Range(480, 820))
        cv.Sew({Cloud(x, rng.Range(sky * 0.25f, sky * 0.6f), rng.Range(130, 220), rng)}, wool, f);
}

// A hot-air balloon of patchwork gores with a basket on cords.
void Balloon(Canvas& cv, Rng& rng, Pt at, float r)
{
    const std::vector<Col> gores{c::coral, c::butter, c::teal, c::rose, c::mustard, c::sky};
    const int n = 6;
    const float first = rng.Range(0, 1);
    for (int k = 0; k < n; ++k)
    {
        // Each gore: a slice of the envelope between two meridians.
        const float a0 = -1 + 2 * float(k) / n, a1 = -1 + 2 * float(k + 1) / n;
        Contour gore;
        for (int i = 0; i <= 16; ++i)
        {
            const float t = float(i) / 16, y = at.y - r + t * r * 2.1f;
            const float half = r * std::sin(std::min(t * 1.25f, 1.0f) * kPi * 0.5f + (t > 0.8f ? 0 : 0)) *
                               (t > 0.8f ? 1 - (t - 0.8f) * 2.6f : 1);
            gore.push_back({at.x + a0 * half, y});
        }
        for (int i = 16; i >= 0; --i)
        {
            const float t = float(i) / 16, y = at.y - r + t * r * 2.1f;
            const float half =
                r * std::sin(std::min(t * 1.25f, 1.0f) * kPi * 0.5f) * (t > 0.8f ? 1 - (t - 0.8f) * 2.6f : 1);
            gore.push_back({at.x + a1 * half, y});
        }
        const Col g = gores[size_t(k + int(first * 6)) % gores.size()];
        cv.Sew({gore}, AnyPrint(rng, g, Tint(g, 1.3f), 0.8f), Sewn(4, 0.25f, 2.5f));
    }
    const float bottom = at.y + r * 1.1f, basket = at.y + r * 1.55f;
    for (float side : {-1.0f, 1.0f})
        cv.Thread({at.x + side * r * 0.3f, bottom}, {at.x + side * r * 0.2f, basket}, 1.4f, c::brown, 1);
    cv.Sew({Rect(at.x - r * 0.24f, basket, r * 0.48f, r * 0.34f)},
           Cloth(rng, Tint(c::brown, 1.2f), Tint(c::brown, 0.9f), Print::Checks, 4), Sewn(2, 0.35f, 0));
}

// Bands of a rainbow over the end of the road.
void Rainbow(Canvas& cv, Pt centre, float radius)
{
    const std::vector<Col> bands{c::coral, c::mustard, c::butter, c::sage, c::sky, c::lilac};
    const float band = 13;
    Rng rng(23);
    for (size_t k = 0; k < bands.size(); ++k)
    {
        const float r0 = radius - float(k) * band, r1 = r0 - band;
        Contour arc;
        for (int i = 0; i <= 60; ++i)
        {
            const float a = kPi + kPi * float(i) / 60;
            arc.push_back({centre.x + std::cos(a) * r0, centre.y + std::sin(a) * r0});
        }
        for (int i = 60; i >= 0; --i)
        {
            const float a = kPi + kPi * float(i) / 60;
            arc.push_back({centre.x + std::cos(a) * r1, centre.y + std::sin(a) * r1});
        }
        cv.Sew({arc}, Cloth(rng, bands[k], Tint(bands[k], 1.15f), Print::Dots, 8), Sewn(3, 0.15f, 0));
    }
}
} // namespace

float MapRoad::At(float x) const
{
    const float mid = (top + bottom) * 0.5f, amplitude = (bottom - top) * 0.5f;
    return mid - amplitude * std::sin((x - margin) / period * 2 * kPi);
}

Image PaintMapStrip(int width, int height, Rng& rng, const MapRoad& road,
                    const std::vector<MapArea>& keepClear, const std::vector<MapArea>& balloons)
{
    const float w = float(width), h = float(height);
    Canvas cv(width, height, c::sky);

    // A quilted sky in bands, paler towards the hills.
    const float horizon = std::max(road.top - 110, h * 0.25f);
    const std::vector<Col> sky{Tint(c::sky, 0.92f), c::sky, Tint(c::sky, 1.15f), Tint(c::sky, 1.3f)};
    for (size_t i = 0; i < sky.size(); ++i)
    {
        const float top = horizon * float(i) / float(sky.size());
        const float amp = i == 0 ? 0.0f : rng.Range(5, 10), ph = rng.Range(0, 6.28f);
        const Contour band =
            Band(-30, w + 30, h + 30,
                 [&](float x) { return i == 0 ? -30.0f : top + amp * std::sin(x / 260 + ph); });
        Finish f = Ground(1, 1, 44);
        f.quiltThread = Tint(sky[i], 1.07f);
        cv.Sew({band}, Cloth(rng, sky[i], Tint(sky[i], 1.08f), Print::Dots, 14), f);
    }
    Sun(cv, rng, {w * 0.05f + 120, horizon * 0.42f}, 46, 1, c::butter);
    Rainbow(cv, {w - road.margin - 120, horizon + 60}, 230);
    Clouds(cv, rng, horizon);
    for (const MapArea& a : balloons)
        Balloon(cv, rng, {a.x + a.width * 0.5f, a.y + a.height * 0.44f}, std::min(a.width, a.height) * 0.2f);

    // Hills behind the valley, far and near, with trees on the near ridge.
    const Ridge far = MakeRidge(rng, horizon + 5, 30, 900);
    const Ridge near = MakeRidge(rng, horizon + 45, 26, 700);
    const Ridge foot = MakeRidge(rng, horizon + 85, 14, 1100);
    Finish hill = Ground(1, 4, 16);
    hill.quiltThread = Tint(c::sage, 1.2f);
    cv.Sew({Band(
               -30, w + 30, h + 30, [&](float x) { return far.At(x); }, 6)},
           Cloth(rng, Lerp(c::sage, c::sky, 0.45f), Lerp(c::sage, c::sky, 0.3f), Print::Twill, 8), hill);
    hill.quiltThread = Tint(c::moss, 1.2f);
    hill.quilt = 1;
    cv.Sew({Band(
               -30, w + 30, h + 30, [&](float x) { return near.At(x); }, 6)},
           Cloth(rng, Tint(c::sage, 0.9f), Tint(c::sage, 0.8f), Print::Ditsy, 12), hill);
    for (float x = rng.Range(20, 120); x < w; x += rng.Range(60, 190))
        Tree(cv, rng, x, near.At(x) + 14, rng.Range(16, 24), 1, {c::forest, c::moss, Tint(c::forest, 1.2f)});

    Fields(cv, rng, foot, h);

    const std::vector<Pt> roadPath = RoadPath(road, w);
    std::vector<std::vector<Pt>> rivers;
    for (float x = rng.Range(900, 1300); x < w - 600; x += rng.Range(2000, 2600))
    {
        rivers.push_back(RiverPath(rng, x, foot.At(x) - 6, h));
        River(cv, rng, rivers.back());
    }

    // Scenery in the pockets beside the road: below it where it runs high,
    // above it where it runs low.
    using Motif = void (*)(Canvas&, Rng&, float, float);
    const std::vector<Motif> motifs{Village, Wood, Orchard, Pond, Village, Haystacks, Wood};
    size_t next = size_t(rng.Int(0, int(motifs.size()) - 1));
    for (int k = 0;; ++k)
    {
        const float x = road.margin + road.period * (float(k) * 0.5f + 0.25f);
        if (x > w - road.margin)
            break;
        const bool below = (k % 2) == 0;
        const float ground =
            below ? std::min(h - 16, road.top + kRoadClearance + 120) : road.bottom - kRoadClearance;
        const bool nearRiver =
            std::any_of(rivers.begin(), rivers.end(),
                        [&](const std::vector<Pt>& r) { return std::fabs(r.front().x - x) < 200; });
        if (nearRiver || ground - 110 < foot.At(x) ||
            Overlaps(keepClear, x - 130, ground - 120, x + 130, ground))
            continue;
        motifs[next % motifs.size()](cv, rng, x, ground);
        ++next;
    }
    // Trees along the front edge.
    for (float x = rng.Range(10, 80); x < w; x += rng.Range(90, 200))
        if (std::fabs(road.At(x) - h) > 120 && !Overlaps(keepClear, x - 30, h - 80, x + 30, h))
            Tree(cv, rng, x, h + 10, rng.Range(26, 36), 1, {c::forest, c::moss});

    Road(cv, rng, roadPath);
    for (const std::vector<Pt>& river : rivers)
        Bridge(cv, rng, river, road);
    return cv.ToImage();
}

Image PaintMapStrip(int width, int height, Rng& rng)
{
    MapRoad road;
    road.margin = std::min(road.margin, float(width) * 0.25f);
    return PaintMapStrip(width, height, rng, road, {}, {});
}

Image PaintMapFog(int w, int h, Rng& rng)
{
    // Layers of white tulle, thick in the middle and sheer at the rim, with
    // wisps of wind stitched across.
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h);
    const Fabric tulle = Cloth(rng, c::white, Tint(c::white, 0.94f), Print::Dots, 10);
    for (int i = 0; i < 16; ++i)
    {
        const float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Unit()) * 0.55f;
        const float rx = W * rng.Range(0.16f, 0.27f), ry = H * rng.Range(0.17f, 0.26f);
        const float x = W * 0.5f + std::cos(a) * d * (W * 0.5f - rx),
                    y = H * 0.5f + std::sin(a) * d * (H * 0.5f - ry);
        cv.Sew({Ellipse(x, y, rx, ry, 56)}, tulle, Sewn(std::min(rx, ry) * 0.12f, 0.04f, 0));
        Contour wisp;
        for (int k = 0; k <= 30; ++k)
        {
            const float t = float(k) / 30;
            wisp.push_back({x - rx * 0.6f + t * rx * 1.2f, y + ry * 0.15f * std::sin(t * 2 * kPi)});
        }
        cv.Stitch(wisp, Tint(c::sky, 1.2f), 6, 5, 1.3f);
    }
    Image img = cv.ToImage();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Sheer towards the rim, so the fog melts into the scenery.
            const float dx = (float(x) - W * 0.5f) / (W * 0.5f), dy = (float(y) - H * 0.5f) / (H * 0.5f);
            const float sheer = std::clamp((1 - (dx * dx + dy * dy)) * 1.4f, 0.0f, 1.0f);
            Rgba p = img.Get(x, y);
            p.a = uint8_t(float(p.a) * 0.92f * sheer);
            img.Set(x, y, p);
        }
    return img;
}

Image PaintMapCloud(int w, int h, Rng& rng)
{
    // A storm cloud of dark felt with a bolt of yellow and stitched rain.
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h);
    for (int k = 0; k < 14; ++k)
    {
        const float x = W * rng.Range(0.15f, 0.85f), y = H * rng.Range(0.72f, 0.95f);
        cv.Thread({x, y}, {x - 6, y + H * 0.06f}, 2.2f, Tint(c::sky, 0.85f), 1);
    }
    Fabric felt = Cloth(rng, Lerp(c::charcoal, c::plum, 0.35f), Tint(c::charcoal, 1.2f), Print::Velvet, 10);
    Finish f = Sewn(14, 0.35f, 7);
    f.thread = Tint(c::lilac, 1.1f);
    f.stitchLength = 8;
    f.stitchGap = 5;
    f.stitchWidth = 1.6f;
    cv.Sew({Billow(rng, W * 0.05f, W * 0.95f, H * 0.62f, H * 0.52f, H * 0.22f)}, felt, f);
    Fabric light = Cloth(rng, Tint(c::charcoal, 1.45f), Tint(c::charcoal, 1.6f), Print::Dots, 9);
    cv.Sew({Billow(rng, W * 0.22f, W * 0.62f, H * 0.42f, H * 0.22f, H * 0.1f)}, light, Sewn(10, 0.3f, 5));
    const float bx = W * rng.Range(0.55f, 0.7f), by = H * 0.55f;
    const Contour bolt{{bx, by},          {bx + 22, by},     {bx + 8, by + 28}, {bx + 24, by + 28},
                       {bx - 8, by + 70}, {bx + 2, by + 38}, {bx - 12, by + 38}};
    cv.Sew({bolt}, Cloth(rng, c::butter, c::mustard, Print::Stripes, 5, 0.6f), Sewn(3, 0.4f, 0));
    return cv.ToImage();
}

Image PaintMapRuin(int w, int h, Rng& rng)
{
    // A torn patch: the cloth is ripped open to its dark backing, its rim
    // frayed and a broken fence left on it.
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h);
    Contour tear;
    for (int i = 0; i < 40; ++i)
    {
        const float a = 2 * kPi * float(i) / 40, r = rng.Range(0.36f, 0.47f) * (i % 2 ? 0.9f : 1.0f);
        tear.push_back({W * 0.5f + std::cos(a) * W * r, H * 0.56f + std::sin(a) * H * r * 0.82f});
    }
    Fabric burlap = Cloth(rng, Tint(c::brown, 0.75f), Tint(c::brown, 0.6f), Print::Twill, 4);
    Finish f = Sewn(10, 0.4f, 0);
    cv.Sew({tear}, burlap, f);
    for (size_t i = 0; i < tear.size(); ++i)
    {
        const Pt p = tear[i];
        const float dx = p.x - W * 0.5f, dy = p.y - H * 0.56f, len = std::max(std::hypot(dx, dy), 1.0f);
        for (int k = 0; k < 3; ++k)
        {
            const float out = rng.Range(4, 12), side = rng.Range(-5, 5);
            cv.Thread({p.x + side, p.y}, {p.x + side + dx / len * out, p.y + dy / len * out}, 1.6f,
                      Tint(c::linen, 0.9f), 1);
        }
    }
    // Loose threads across the hole.
    for (int k = 0; k < 4; ++k)
    {
        Contour loose;
        const float y0 = H * rng.Range(0.35f, 0.75f), wave = rng.Range(4, 9);
        for (int i = 0; i <= 24; ++i)
        {
            const float t = float(i) / 24;
            loose.push_back({W * (0.2f + 0.6f * t), y0 + wave * std::sin(t * 7 + float(k))});
        }
        for (size_t i = 1; i < loose.size(); ++i)
            cv.Thread(loose[i - 1], loose[i], 1.4f, Tint(c::linen, 0.85f), 0.9f);
    }
    const Fabric wood = Cloth(rng, Tint(c::brown, 1.1f), Tint(c::brown, 0.85f), Print::Stripes, 4, kPi / 2);
    Finish post = Sewn(3, 0.45f, 0);
    cv.Sew({Rect(W * 0.3f, H * 0.45f, 9, H * 0.3f)}, wood, post);
    cv.Sew({Turned(Rect(W * 0.58f, H * 0.5f, 9, H * 0.26f), {W * 0.6f, H * 0.76f}, 0.45f)}, wood, post);
    cv.Sew({Turned(Rect(W * 0.3f, H * 0.52f, W * 0.34f, 8), {W * 0.3f, H * 0.56f}, 0.2f)}, wood, post);
    return cv.ToImage();
}

Image PaintMapHouse(int w, int h, Rng& rng)
{
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h), u = H / 170.0f;
    const std::vector<Col> walls{c::cream, c::butter, c::peach, c::white};
    Fabric lawn = Cloth(rng, c::moss, Tint(c::moss, 1.15f), Print::Dots, 9 * u);
    cv.Sew({Ellipse(W * 0.5f, H * 0.9f, W * 0.46f, H * 0.08f, 48)}, lawn, Sewn(5 * u, 0.3f, 3 * u));
    Tree(cv, rng, W * 0.13f, H * 0.9f, 34 * u, u, {c::forest, c::moss});
    House(cv, rng, W * 0.55f, H * 0.9f, W * 0.52f, u * 1.3f, walls);
    // A hedge of little flowers along the front.
    for (float x = W * 0.2f; x < W * 0.9f; x += 12 * u)
        cv.Cross({x, H * 0.92f + rng.Range(-2, 2) * u}, 5 * u,
                 Pick(rng, std::vector<Col>{c::rose, c::coral, c::lilac}));
    return cv.ToImage();
}

Image PaintMapGarden(int w, int h, Rng& rng)
{
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h);
    Fabric bed = Cloth(rng, Tint(c::brown, 1.1f), Tint(c::brown, 0.9f), Print::Stripes, 6);
    cv.Sew({Ellipse(W * 0.5f, H * 0.68f, W * 0.46f, H * 0.26f, 56)}, bed, Sewn(6, 0.3f, 4));
    const std::vector<Col> petals{c::rose, c::coral, c::butter, c::lilac, c::white, c::plum};
    for (int row = 0; row < 3; ++row)
        for (float x = W * (0.16f + 0.04f * float(row)); x < W * (0.84f - 0.04f * float(row)); x += 20)
        {
            const Pt at{x + rng.Range(-3, 3), H * (0.52f + 0.14f * float(row))};
            cv.Thread({at.x, at.y}, {at.x, at.y + 10}, 2, c::forest, 1);
            const Col petal = Pick(rng, petals);
            for (int p = 0; p < 5; ++p)
            {
                const float a = 2 * kPi * float(p) / 5;
                cv.Sew({Circle(at.x + std::cos(a) * 4, at.y + std::sin(a) * 4, 3.4f)}, Plain(rng, petal),
                       Sewn(1, 0.2f, 0));
            }
            cv.Sew({Circle(at.x, at.y, 2.4f)}, Plain(rng, c::mustard), Sewn(1, 0.1f, 0));
        }
    // A picket fence in front.
    const Fabric paint = Plain(rng, c::white);
    for (float x = W * 0.06f; x < W * 0.94f; x += 14)
        cv.Sew(
            {Contour{
                {x, H * 0.98f}, {x, H * 0.82f}, {x + 4, H * 0.78f}, {x + 8, H * 0.82f}, {x + 8, H * 0.98f}}},
            paint, Sewn(1.5f, 0.3f, 0));
    cv.Sew({Rect(W * 0.05f, H * 0.86f, W * 0.9f, 4)}, paint, Sewn(1, 0.3f, 0));
    return cv.ToImage();
}

Image PaintMapMill(int w, int h, Rng& rng)
{
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h), cx = W * 0.5f;
    Fabric lawn = Cloth(rng, c::moss, Tint(c::moss, 1.15f), Print::Dots, 9);
    cv.Sew({Ellipse(cx, H * 0.93f, W * 0.44f, H * 0.06f, 48)}, lawn, Sewn(4, 0.3f, 3));
    const Contour tower{{cx - W * 0.2f, H * 0.93f},
                        {cx - W * 0.12f, H * 0.36f},
                        {cx + W * 0.12f, H * 0.36f},
                        {cx + W * 0.2f, H * 0.93f}};
    cv.Sew({tower}, Cloth(rng, c::cream, Tint(c::linen, 0.9f), Print::Checks, 8), Sewn(6, 0.35f, 4));
    cv.Sew({Tri(cx - W * 0.16f, H * 0.37f, cx + W * 0.16f, H * 0.37f, cx, H * 0.2f)},
           Cloth(rng, c::brick, Tint(c::brick, 0.8f), Print::Gingham, 7), Sewn(5, 0.35f, 3));
    cv.Sew({Rect(cx - W * 0.05f, H * 0.76f, W * 0.1f, H * 0.17f)}, Plain(rng, c::brown), Sewn(3, 0.3f, 2));
    const Pt hub{cx, H * 0.33f};
    const float turn = rng.Range(0, kPi / 2);
    for (int k = 0; k < 4; ++k)
    {
        const float a = turn + float(k) * kPi / 2;
        const Contour sail = Turned(Rect(hub.x + 6, hub.y - W * 0.055f, W * 0.4f, W * 0.11f), hub, a);
        cv.Sew({sail}, Cloth(rng, c::white, Tint(c::sky, 0.9f), Print::Gingham, 6), Sewn(3, 0.4f, 2.5f));
    }
    cv.Sew({Circle(hub.x, hub.y, 7)}, Plain(rng, c::brown), Sewn(2, 0.4f, 0));
    return cv.ToImage();
}

Image PaintMapCastle(int w, int h, Rng& rng)
{
    // The end of the journey: a castle of patchwork with flags and bunting.
    Canvas cv = Canvas::Clear(w, h);
    const float W = float(w), H = float(h), ground = H * 0.95f;
    Fabric lawn = Cloth(rng, c::moss, Tint(c::moss, 1.15f), Print::Dots, 9);
    cv.Sew({Ellipse(W * 0.5f, ground, W * 0.48f, H * 0.05f, 48)}, lawn, Sewn(4, 0.3f, 3));
    const std::vector<Col> stones{c::linen, c::cream, Tint(c::linen, 0.9f)};
    auto battlements = [&](float x0, float x1, float top)
    {
        Contour c{{x0, ground}, {x0, top}};
        const float step = (x1 - x0) / 7;
        for (int k = 0; k < 7; ++k)
        {
            const float xa = x0 + float(k) * step, xb = xa + step;
            if (k % 2 == 0)
            {
                c.push_back({xa, top - 12});
                c.push_back({xb, top - 12});
            }
            c.push_back({xb, top});
        }
        c.push_back({x1, ground});
        return c;
    };
    Finish wall = Sewn(6, 0.35f, 4);
    for (float side : {-1.0f, 1.0f})
    {
        const float x = W * 0.5f + side * W * 0.3f;
        cv.Sew({battlements(x - W * 0.1f, x + W * 0.1f, H * 0.3f)},
               AnyPrint(rng, Pick(rng, stones), c::sage, 1), wall);
        cv.Sew({Tri(x - W * 0.12f, H * 0.3f - 12, x + W * 0.12f, H * 0.3f - 12, x, H * 0.08f)},
               Cloth(rng, c::navy, Tint(c::navy, 1.3f), Print::Stars, 8), wall);
        cv.Thread({x, H * 0.08f}, {x, H * 0.0f + 4}, 2, c::brown, 1);
        cv.Sew({Tri(x, 4, x + 22, 10, x, 16)}, Plain(rng, side < 0 ? c::coral : c::mustard),
               Sewn(1, 0.3f, 0));
    }
    cv.Sew({battlements(W * 0.26f, W * 0.74f, H * 0.45f)},
           Cloth(rng, c::cream, Tint(c::linen, 0.85f), Print::Checks, 10), wall);
    cv.Sew({Polar(W * 0.5f, ground, W * 0.09f, 40, [](float a) { return std::sin(a) > 0 ? 0.0f : 1.3f; })},
           Plain(rng, c::brown), Sewn(3, 0.3f, 2.5f));
    // Bunting between the towers.
    const std::vector<Col> flags{c::coral, c::butter, c::sky, c::sage, c::rose, c::lilac};
    const float y0 = H * 0.36f;
    for (int k = 0; k < 11; ++k)
    {
        const float t = float(k) / 10, x = W * (0.25f + 0.5f * t), y = y0 + 22 * std::sin(t * kPi);
        cv.Sew({Tri(x - 9, y, x + 9, y, x, y + 18)}, Plain(rng, flags[size_t(k) % flags.size()]),
               Sewn(1.5f, 0.3f, 0));
    }
    Contour line;
    for (int k = 0; k <= 40; ++k)
    {
        const float t = float(k) / 40;
        line.push_back({W * (0.23f + 0.54f * t), y0 + 22 * std::sin(t * kPi)});
    }
    for (size_t i = 1; i < line.size(); ++i)
        cv.Thread(line[i - 1], line[i], 1.5f, c::brown, 1);
    return cv.ToImage();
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
