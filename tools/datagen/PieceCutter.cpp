/*
 * Cuts a picture into a grid of interlocking patches and describes them as scene XML. The grid
 * corners are moved a little, then each edge between two corners is shaped once and stored, and
 * both neighbours build their outlines from the same points, so they fit together. Each outline
 * becomes a mask that gives the patch its alpha; the stitches, the shaded rim, the icon and the
 * turned sizes follow from that. The random draws come from one seeded generator, so their order
 * is part of the result.
 */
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

// The shapes an edge can take. Straight is kept for the picture's border; the others are picked by
// the edge style.
enum class Edge
{
    Straight,
    Bump,
    Tab,
    Wave,
};

// One shared edge from a to b with its shape bulging by sign to the left of
// the direction of travel. Every shape starts and ends on the straight line,
// so the corners stay where the grid put them.
std::vector<Point> EdgeCurve(Point a, Point b, Edge kind, int sign, float centre, float size)
{
    // The end point b is left out of the result, because the next edge of the outline begins
    // there. The points a and b must differ, or the division by the length fails.
    std::vector<Point> pts;
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // With y growing downwards, an edge running right has the normal (0, -1), so a positive sign
    // bulges up the screen.
    const float tx = dx / len, ty = dy / len, nx = ty, ny = -tx; // left normal
    auto local = [&](float along, float out) {
        return Point{a.x + tx * along + nx * out * float(sign), a.y + ty * along + ny * out * float(sign)};
    };
    switch (kind)
    {
    case Edge::Straight:
        pts.push_back(a);
        break;
    case Edge::Bump:
        for (int i = 0; i < 48; ++i)
        {
            // The hump covers a fifth of the length on either side of the centre. With centres
            // from 0.42 to 0.58 it stays clear of both corners.
            const float t = float(i) / 48.0f, u = (t - centre) / 0.2f;
            // A raised cosine: a round hump that meets the edge smoothly.
            const float bump = std::fabs(u) < 1.0f ? size * 0.5f * (1.0f + std::cos(3.14159265f * u)) : 0.0f;
            pts.push_back(local(t * len, bump));
        }
        break;
    case Edge::Wave:
        for (int i = 0; i < 48; ++i)
        {
            const float t = float(i) / 48.0f;
            // The envelope is zero at both ends, so the wave meets the corners whatever phase the
            // centre gives it.
            const float env = std::sin(3.14159265f * t);
            pts.push_back(
                local(t * len, size * 0.45f * env * std::sin(2 * 3.14159265f * (t + centre - 0.5f))));
        }
        break;
    case Edge::Tab:
    {
        // A neck rising from the edge into a round head wider than the neck.
        const float c = centre * len, neck = size * 0.3f, r = size * 0.52f, hy = size * 0.86f;
        // The arc runs from lower left over the top to lower right, leaving the bottom open where
        // the neck joins.
        const float start = 3.14159265f + 0.8f, end = -0.8f;
        const Point headIn{c + r * std::cos(start), hy + r * std::sin(start)};
        const Point headOut{c + r * std::cos(end), hy + r * std::sin(end)};
        pts.push_back(a);
        const float baseL = c - neck - size * 0.35f, baseR = c + neck + size * 0.35f;
        for (int i = 0; i < 8; ++i) // the shoulder, easing off the edge
        {
            const float t = float(i) / 8.0f, e = t * t * (3 - 2 * t);
            pts.push_back(local(baseL + (c - neck - baseL) * t, e * size * 0.06f));
        }
        // Stops one step short of the head, since the arc below begins at exactly that point. The
        // loop after the arc starts at 1 for the same reason.
        for (int i = 0; i < 6; ++i)
        {
            const float t = float(i) / 6.0f;
            pts.push_back(
                local(c - neck + (headIn.x - (c - neck)) * t, size * 0.06f + (headIn.y - size * 0.06f) * t));
        }
        for (int i = 0; i <= 28; ++i)
        {
            const float ang = start + (end - start) * float(i) / 28.0f;
            pts.push_back(local(c + r * std::cos(ang), hy + r * std::sin(ang)));
        }
        for (int i = 1; i <= 6; ++i)
        {
            const float t = float(i) / 6.0f;
            pts.push_back(
                local(headOut.x + (c + neck - headOut.x) * t, headOut.y + (size * 0.06f - headOut.y) * t));
        }
        for (int i = 1; i < 8; ++i)
        {
            const float t = float(i) / 8.0f, e = t * t * (3 - 2 * t);
            pts.push_back(local(c + neck + (baseR - c - neck) * t, (1 - e) * size * 0.06f));
        }
        break;
    }
    }
    return pts;
}

// Pinking: the curve walked at an even pace with its points pushed out and
// in by turns. Both patches of the edge share the same teeth.
std::vector<Point> Pinked(const std::vector<Point>& pts, Point end, float tooth)
{
    // The end point is needed to measure the last segment, but it is not put into the result.
    std::vector<Point> path(pts);
    path.push_back(end);
    std::vector<Point> out{pts.front()};
    float carry = 0;
    int k = 1;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const Point p = path[i - 1], q = path[i];
        const float len = std::hypot(q.x - p.x, q.y - p.y);
        if (len <= 0)
            continue;
        const float nx = (q.y - p.y) / len, ny = -(q.x - p.x) / len;
        // The distance since the last tooth carries over between segments. With a tooth of 4 and a
        // segment of 10, teeth fall at 4 and 8, the carry is 2, and the next tooth comes 2 into
        // the following segment.
        float at = tooth - carry;
        for (; at < len; at += tooth, ++k)
        {
            const float t = at / len, off = (k & 1) ? tooth * 0.35f : -tooth * 0.35f;
            out.push_back({p.x + (q.x - p.x) * t + nx * off, p.y + (q.y - p.y) * t + ny * off});
        }
        carry = len - (at - tooth);
    }
    // The last tooth comes back to the line so the corner stays put.
    if (out.size() > 1 && (k & 1) == 0)
        out.pop_back();
    return out;
}

// Turns a stored edge round for the patch on its other side. The points a, p, q with end b become
// b, q, p; a is left out because the next edge supplies it, just as stored edges leave out their
// end.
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
        // Turning about the origin instead of the centre only shifts the points, and the size is
        // the same. A square of side 100 at 45 degrees gives 141 by 141.
        const float x = xy[i] * c - xy[i + 1] * s, y = xy[i] * s + xy[i + 1] * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    w = std::round(maxX - minX);
    h = std::round(maxY - minY);
}

// Draws the light and shade of a raised edge as a separate picture of the same size. It reads only
// the alpha of the object, so the stitches do not affect it.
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
            // The lowest alpha within three pixels. Deep inside the patch it stays 1 and the rim
            // becomes 0, so only a band along the outline is drawn.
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
// Tests a square, so a reach of 2 looks at 5 by 5 pixels.
bool NearCover(const Image& mask, int x, int y, int reach)
{
    for (int j = -reach; j <= reach; ++j)
        for (int i = -reach; i <= reach; ++i)
            if (mask.Get(x + i, y + j).a > 0)
                return true;
    return false;
}

// A running stitch inset from the outline, laid on the patch picture.
void StitchOutline(Image& object, const std::vector<float>& xy, float inset, Rgba thread)
{
    const size_t n = xy.size() / 2;
    if (n < 3 || inset <= 0)
        return;
    std::vector<Point> path;
    // Runs to n inclusive so that the path returns to its first point and the seam closes.
    for (size_t i = 0; i <= n; ++i)
    {
        const size_t k = i % n, prev = (k + n - 1) % n, next = (k + 1) % n;
        // The direction at a point is taken from its two neighbours, which smooths the normal
        // across corners. The lower limit on the length avoids a division by zero when the
        // neighbours coincide.
        const float dx = xy[2 * next] - xy[2 * prev], dy = xy[2 * next + 1] - xy[2 * prev + 1];
        const float len = std::max(std::hypot(dx, dy), 1e-4f);
        const Point p{xy[2 * k], xy[2 * k + 1]};
        // The normal that points into the cloth, as the picture's alpha tells.
        Point in{p.x + dy / len * inset, p.y - dx / len * inset};
        const Rgba probe = object.Get(int(in.x), int(in.y));
        if (probe.a < 128)
            in = {p.x - dy / len * inset, p.y + dx / len * inset};
        path.push_back(in);
    }
    const float stitch = 6, gap = 4, period = stitch + gap, r = 0.7f;
    float along = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const Point a = path[i - 1], b = path[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        for (float s = 0; s < len; s += 0.5f)
        {
            // The distance walked so far is included, so dashes run on across the short segments:
            // a phase of 3 is thread, a phase of 7 is gap.
            const float phase = std::fmod(along + s, period);
            if (phase > stitch)
                continue;
            const float t = s / std::max(len, 1e-4f);
            const float px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
            for (int y = int(std::floor(py - r - 1)); y <= int(std::ceil(py + r + 1)); ++y)
                for (int x = int(std::floor(px - r - 1)); x <= int(std::ceil(px + r + 1)); ++x)
                {
                    const Rgba under = object.Get(x, y);
                    // Only fully opaque pixels take thread, which keeps the soft outline as it was
                    // cut.
                    if (under.a < 255)
                        continue;
                    const float d = std::hypot(x + 0.5f - px, y + 0.5f - py);
                    // Full cover up to 0.2 from the thread's middle, fading to nothing at 1.2. A
                    // pixel centre 0.9 away gets 0.3.
                    const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                    if (cover <= 0)
                        continue;
                    // The hole's shade a little below, then the thread itself.
                    if (object.Get(x + 1, y + 1).a == 255)
                        object.Blend(x + 1, y + 1, {40, 30, 20, 60}, cover * 0.5f);
                    object.Blend(x, y, thread, cover * 0.6f);
                }
        }
        along += len;
    }
}
} // namespace

std::vector<Piece> CutPicture(const Image& picture, const CutOptions& o)
{
    const int W = picture.Width(), H = picture.Height();
    // The counts are tested first so that the divisions are valid. Cells must be at least 24
    // pixels each way: a width of 100 in 5 columns gives 20 and is refused.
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
            // A corner on the border moves only along it, so the outer outline stays straight. Two
            // neighbouring corners keep at least 84 percent of a cell between them.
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
        // The sign and centre are drawn for border edges too, although a straight edge ignores
        // them. Leaving them out would shift the later draws and change the cut for a given seed.
        const int sign = rng.Next() & 1 ? 1 : -1;
        const float centre = rng.Range(0.42f, 0.58f);
        if (border)
            return EdgeCurve(a, b, Edge::Straight, sign, centre, tab);
        static constexpr Edge kStyles[4][3] = {{Edge::Bump, Edge::Bump, Edge::Bump},
                                               {Edge::Tab, Edge::Tab, Edge::Tab},
                                               {Edge::Wave, Edge::Wave, Edge::Bump},
                                               {Edge::Tab, Edge::Wave, Edge::Bump}};
        // Styles outside 0 to 3 take the nearest valid row. Repeated entries act as weights: style
        // 2 gives waves two times in three.
        const Edge kind = kStyles[std::clamp(o.edgeStyle, 0, 3)][rng.Next() % 3];
        const std::vector<Point> curve =
            EdgeCurve(a, b, kind, sign, centre, kind == Edge::Tab ? tab * 1.2f : tab);
        // For cells of 100 pixels tab is 20 and a tooth 4; smaller cells stop at 3.
        return o.pinked ? Pinked(curve, b, std::max(3.0f, tab * 0.2f)) : curve;
    };
    // Four columns and three rows need 4 * 4 = 16 horizontal edges and 5 * 3 = 15 vertical ones.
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
            // Top, right, bottom and left are joined clockwise. The last two were stored the other
            // way and are reversed, so each corner appears once and the outline closes by itself.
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
            // The box is rounded outwards and held inside the picture. An outline from 12.3 to
            // 90.1 gets left 12 and width 91 - 12 = 79.
            p.left = std::max(0, int(std::floor(minX)));
            p.top = std::max(0, int(std::floor(minY)));
            const int w = std::min(W, int(std::ceil(maxX))) - p.left;
            const int h = std::min(H, int(std::ceil(maxY))) - p.top;

            Image mask(w, h);
            // The mask needs coordinates relative to the patch, while the piece keeps its outline
            // in picture coordinates.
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
                    // The two alphas multiply, so a translucent picture stays translucent: 200
                    // under a mask of 128 gives 100.
                    px.a = uint8_t(px.a * mask.Get(x, y).a / 255);
                    // Far from the outline the colour under a clear pixel is
                    // never sampled, and clearing it keeps the file small;
                    // near it, it keeps filtered edges from darkening.
                    if (px.a == 0 && !NearCover(mask, x, y, 2))
                        px = {0, 0, 0, 0};
                    p.object.Set(x, y, px);
                }
            // The stitches must come before the icon is scaled down, or they would be missing from
            // it.
            StitchOutline(p.object, local, float(o.stitchInset), o.thread);
            p.volume = VolumeOf(p.object);
            // The longer side shrinks to the icon size and small patches are not enlarged: 200 by
            // 50 with an icon size of 100 gives 100 by 25.
            const float scale = std::min(1.0f, float(o.iconSize) / float(std::max(w, h)));
            p.icon = p.object.Resized(std::max(1, int(std::lround(w * scale))),
                                      std::max(1, int(std::lround(h * scale))));

            // Half the difference between workspace and scene, which centres the scene in the
            // workspace.
            const float kx = float(o.workspaceWidth - o.sceneWidth) * 0.5f;
            const float ky = float(o.workspaceHeight - o.sceneHeight) * 0.5f;
            // The position is the middle of the patch's box. With left 12 and width 79 it is 51.5,
            // or -148.5 from the centre of a picture 400 wide, before the margin is added.
            p.x = p.left + w * 0.5f - (o.centreOrigin ? W * 0.5f : 0.0f) + kx;
            p.y = p.top + h * 0.5f - (o.centreOrigin ? H * 0.5f : 0.0f) + ky;
            TurnedBox(local, 45.0f, p.width45, p.height45);
            TurnedBox(local, 90.0f, p.width90, p.height90);
            pieces.push_back(std::move(p));
        }
    return pieces;
}

// Writes one object per piece in the order given. A piece is static when its id, row times columns
// plus column, is in the list; ids that match no piece have no effect. The values are all numbers,
// so nothing needs escaping.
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
