#include "PieceCutter.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace datagen
{
namespace
{
struct Point
{
    float x, y;
};

// One shared edge from a to b with a tab bulging by sign to the left of the
// direction of travel (sign 0: a straight border edge).
std::vector<Point> EdgeCurve(Point a, Point b, int sign, float centre, float size)
{
    std::vector<Point> pts;
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const float nx = dy / len, ny = -dx / len; // left normal
    const int steps = sign == 0 ? 1 : 48;
    for (int i = 0; i < steps; ++i)
    {
        const float t = float(i) / float(steps);
        float bump = 0.0f;
        if (sign != 0)
        {
            // A raised cosine: a round hump that meets the edge smoothly.
            const float u = (t - centre) / 0.2f;
            if (std::fabs(u) < 1.0f)
                bump = float(sign) * size * 0.5f * (1.0f + std::cos(3.14159265f * u));
        }
        pts.push_back({a.x + dx * t + nx * bump, a.y + dy * t + ny * bump});
    }
    return pts;
}

std::vector<Point> Reversed(std::vector<Point> pts, Point end)
{
    // The curve without its start point, walked backwards, ends at the start.
    std::vector<Point> out;
    out.push_back(end);
    for (size_t i = pts.size(); i-- > 1;)
        out.push_back(pts[i]);
    return out;
}

std::string Num(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(v));
    return buffer;
}

// Box of the outline turned by the angle about its centre.
void TurnedBox(const std::vector<float>& xy, float degrees, float& w, float& h)
{
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
    {
        const float x = xy[i] * c - xy[i + 1] * s, y = xy[i] * s + xy[i + 1] * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    w = std::round(maxX - minX);
    h = std::round(maxY - minY);
}

Image VolumeOf(const Image& object)
{
    const int w = object.Width(), h = object.Height(), r = 3;
    Image volume(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float a = object.Get(x, y).a / 255.0f;
            if (a <= 0)
                continue;
            float inner = 1.0f;
            for (int j = -r; j <= r && inner > 0; ++j)
                for (int i = -r; i <= r; ++i)
                    inner = std::min(inner, object.Get(x + i, y + j).a / 255.0f);
            const float rim = a * (1.0f - inner);
            if (rim <= 0)
                continue;
            // Light from the upper left: edges facing it shine, the others shade.
            const float facing = object.Get(x - r, y - r).a - float(object.Get(x + r, y + r).a);
            const Rgba c =
                facing < 0 ? Rgba{255, 255, 255, uint8_t(150 * rim)} : Rgba{0, 0, 0, uint8_t(120 * rim)};
            volume.Set(x, y, c);
        }
    return volume;
}
} // namespace

std::vector<Piece> CutPicture(const Image& picture, const CutOptions& o)
{
    const int W = picture.Width(), H = picture.Height();
    if (o.columns < 1 || o.rows < 1 || W / o.columns < 24 || H / o.rows < 24)
        throw std::invalid_argument("the picture cannot hold that grid");
    Rng rng(o.seed);
    const float cw = float(W) / o.columns, ch = float(H) / o.rows;
    // Grid corners, the inner ones moved a little so the patches differ.
    std::vector<Point> corner(size_t(o.columns + 1) * (o.rows + 1));
    auto at = [&](int c, int r) -> Point& { return corner[size_t(r) * (o.columns + 1) + c]; };
    for (int r = 0; r <= o.rows; ++r)
        for (int c = 0; c <= o.columns; ++c)
        {
            Point p{c * cw, r * ch};
            if (c > 0 && c < o.columns)
                p.x += rng.Range(-0.08f, 0.08f) * cw;
            if (r > 0 && r < o.rows)
                p.y += rng.Range(-0.08f, 0.08f) * ch;
            at(c, r) = p;
        }
    const float tab = std::min(cw, ch) * 0.2f;
    // Horizontal edges run left to right, vertical ones top to bottom.
    auto edge = [&](Point a, Point b, bool border)
    {
        const int sign = border ? 0 : (rng.Next() & 1 ? 1 : -1);
        return EdgeCurve(a, b, sign, rng.Range(0.42f, 0.58f), tab);
    };
    std::vector<std::vector<Point>> horizontal(size_t(o.columns) * (o.rows + 1)),
        vertical(size_t(o.columns + 1) * o.rows);
    for (int r = 0; r <= o.rows; ++r)
        for (int c = 0; c < o.columns; ++c)
            horizontal[size_t(r) * o.columns + c] = edge(at(c, r), at(c + 1, r), r == 0 || r == o.rows);
    for (int r = 0; r < o.rows; ++r)
        for (int c = 0; c <= o.columns; ++c)
            vertical[size_t(r) * (o.columns + 1) + c] =
                edge(at(c, r), at(c, r + 1), c == 0 || c == o.columns);

    std::vector<Piece> pieces;
    for (int r = 0; r < o.rows; ++r)
        for (int c = 0; c < o.columns; ++c)
        {
            std::vector<Point> outline = horizontal[size_t(r) * o.columns + c];
            const auto& rightEdge = vertical[size_t(r) * (o.columns + 1) + c + 1];
            outline.insert(outline.end(), rightEdge.begin(), rightEdge.end());
            const auto bottomEdge = Reversed(horizontal[size_t(r + 1) * o.columns + c], at(c + 1, r + 1));
            outline.insert(outline.end(), bottomEdge.begin(), bottomEdge.end());
            const auto leftEdge = Reversed(vertical[size_t(r) * (o.columns + 1) + c], at(c, r + 1));
            outline.insert(outline.end(), leftEdge.begin(), leftEdge.end());

            Piece p;
            p.id = r * o.columns + c;
            float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
            for (const Point& q : outline)
            {
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y);
                maxY = std::max(maxY, q.y);
                p.outline.push_back(q.x);
                p.outline.push_back(q.y);
            }
            p.left = std::max(0, int(std::floor(minX)));
            p.top = std::max(0, int(std::floor(minY)));
            const int w = std::min(W, int(std::ceil(maxX))) - p.left;
            const int h = std::min(H, int(std::ceil(maxY))) - p.top;

            Image mask(w, h);
            std::vector<float> local(p.outline);
            for (size_t i = 0; i + 1 < local.size(); i += 2)
            {
                local[i] -= float(p.left);
                local[i + 1] -= float(p.top);
            }
            mask.FillPolygon(local, {255, 255, 255, 255});
            p.object = Image(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    Rgba px = picture.Get(p.left + x, p.top + y);
                    px.a = uint8_t(px.a * mask.Get(x, y).a / 255);
                    p.object.Set(x, y, px);
                }
            p.volume = VolumeOf(p.object);
            const float scale = std::min(1.0f, float(o.iconSize) / float(std::max(w, h)));
            p.icon = p.object.Resized(std::max(1, int(std::lround(w * scale))),
                                      std::max(1, int(std::lround(h * scale))));

            const float kx = float(o.workspaceWidth - o.sceneWidth) * 0.5f;
            const float ky = float(o.workspaceHeight - o.sceneHeight) * 0.5f;
            p.x = p.left + w * 0.5f - (o.centreOrigin ? W * 0.5f : 0.0f) + kx;
            p.y = p.top + h * 0.5f - (o.centreOrigin ? H * 0.5f : 0.0f) + ky;
            TurnedBox(local, 45.0f, p.width45, p.height45);
            TurnedBox(local, 90.0f, p.width90, p.height90);
            pieces.push_back(std::move(p));
        }
    return pieces;
}

std::string SceneXml(const std::vector<Piece>& pieces, int pictureWidth, int pictureHeight,
                     const std::vector<int>& staticIds)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene width=\"" +
                      std::to_string(pictureWidth) + "\" height=\"" + std::to_string(pictureHeight) + "\">\n";
    for (const Piece& p : pieces)
    {
        const bool isStatic = std::find(staticIds.begin(), staticIds.end(), p.id) != staticIds.end();
        out += "  <object id=\"" + std::to_string(p.id) + "\" x=\"" + Num(p.x) + "\" y=\"" + Num(p.y) +
               "\" volumeX=\"0\" volumeY=\"0\" static=\"" + (isStatic ? "1" : "0") + "\" width_45=\"" +
               Num(p.width45) + "\" height_45=\"" + Num(p.height45) + "\" width_90=\"" + Num(p.width90) +
               "\" height_90=\"" + Num(p.height90) + "\"/>\n";
    }
    out += "</scene>\n";
    return out;
}
} // namespace datagen
