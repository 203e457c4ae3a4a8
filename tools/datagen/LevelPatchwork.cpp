/*
 * Makes three quilt pictures from geometric pieces: a grid of blocks, a large star with corner
 * fans, and the turned quilt for the title screen. Block only describes geometry: it returns
 * outlines, each with a cloth number from 0 to 3, and the caller picks four fabrics in that order
 * and sews the pieces. The order of the returned pieces matters, since later ones lie over earlier
 * ones. Each picture sews its ground first, and the grid and star pictures finish with a binding.
 * Random draws come from one shared Rng, so an extra draw changes the choices after it.
 */
#include "LevelPictureKit.h"

#include <algorithm>
#include <cmath>

// Patchwork: the block sampler, the lone star medallion and the title's quilt.
namespace datagen::sewn
{
namespace
{
// Half-square triangles: the square (x, y, s) split along a diagonal.
void HalfSquare(std::vector<Piece>& out, float x, float y, float s, int turn, int a, int b)
{
    // Corners run from the top left through top right and bottom right to bottom left. turn picks
    // the starting corner and so the diagonal: with 0 the cut goes from top left to bottom right,
    // cloth a takes the upper right half and b the lower left. Each step of turn rotates this by a
    // quarter. turn must not be negative, as it ends up as an array index.
    const Pt p[4] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    const Pt q0 = p[turn % 4], q1 = p[(turn + 1) % 4], q2 = p[(turn + 2) % 4], q3 = p[(turn + 3) % 4];
    out.push_back({{q0, q1, q2}, a});
    out.push_back({{q2, q3, q0}, b});
}
} // namespace

// Describes one block in the square with corner (x, y) and side s. Types 0 to 5 have their own
// case and any other value gives the plate, so callers draw from 0 to 6 to reach all seven kinds.
// The cloth numbers go up to 3, so a caller needs four fabrics ready.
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
        // The four quarters go round clockwise, and each turns its split one step further, which
        // makes the blades spin.
        HalfSquare(out, x, y, h, 0, 1, 0);
        HalfSquare(out, x + h, y, h, 1, 1, 0);
        HalfSquare(out, x + h, y + h, h, 2, 1, 0);
        HalfSquare(out, x, y + h, h, 3, 1, 0);
        break;
    }
    case 2: // log cabin
    {
        const int rings = 3;
        // Three strips on either side of the centre square make 2 * 3 + 1 = 7 equal widths across.
        // A block of side 112 has strips 16 wide.
        const float w = s / (2 * rings + 1);
        float l = x + rings * w, tp = y + rings * w, r = l + w, b = tp + w;
        out.push_back({Rect(l, tp, w, w), 3});
        for (int k = 0; k < rings; ++k)
        {
            // l, tp, r and b hold the bounds of what is built so far. Each strip spans the current
            // bounds and then pushes one of them outward, so the next strip also covers its end.
            // In the first ring the strips are 1, 2, 2 and 3 widths long, in the order top, right,
            // bottom, left. Moving an update would leave holes or overlaps at the corners.
            out.push_back({Rect(l, tp - w, r - l, w), 0});
            tp -= w;
            out.push_back({Rect(r, tp, w, b - tp), 0});
            r += w;
            // The top and right strips keep cloth 0, while the bottom and left ones alternate
            // between 1 and 2 from ring to ring.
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
            // The large triangle has its base at the bottom of the row and its tip at the middle
            // of the top. The two small ones fill the corners beside it, so the three cover the
            // row exactly.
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
                    // A dot product of the way to this edge and the way to the block's centre. It
                    // is positive for the edge facing the centre, negative for the opposite edge
                    // and zero for the two beside them, and those two get the star cloth. With s =
                    // 90 the values are 450, -450, 0 and 0.
                    const float toCentre = mx * (x + s / 2 - cc.x) + my * (y + s / 2 - cc.y);
                    // The tolerance absorbs float rounding and grows with s squared, just as the
                    // product does. For s = 90 it is 8.1, far below 450.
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
        // Each of the four side cells is cut into two bars. The bar at the block's outer edge
        // takes cloth 0 and the one next to the centre cell takes cloth 1.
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
        // The ground square comes first because the wedges and the centre lie on top of it. R is
        // 0.46 s, which keeps the plate inside the block.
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
        // Slightly larger than the inner radius of the wedges, so it covers their inner ends. It
        // must stay the last piece.
        out.push_back({Circle(cx, cy, r0 * 1.15f), 3});
        break;
    }
    }
    (void)rng;
    return out;
}

// Lays a grid of 4 by 3 blocks on sashing cloth, then adds the small squares at the crossings and
// the binding.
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
    // Takes the smaller of the sizes that fit across and down, so the blocks stay square and the
    // grid fits both ways. At 960 by 540 the width would allow 209.5 and the height 145.3, so s is
    // 145.3. The spare width is then shared between left and right by ox.
    const float s = std::min((float(w) - 2 * border - (cols + 1) * gap) / cols,
                             (float(h) - 2 * border - (rows + 1) * gap) / rows);
    const float ox = (float(w) - cols * s - (cols - 1) * gap) / 2,
                oy = (float(h) - rows * s - (rows - 1) * gap) / 2;
    const bool sampler = rng.Unit() < 0.45f;
    // Drawn even when each block picks its own kind, so both sorts of quilt use the same number of
    // draws up to this point.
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
            // The order of these four fabrics must match the cloth numbers from Block: 0 is the
            // light ground, 1 and 2 are the same pair of colours swapped, and 3 is a separate
            // accent.
            cloths.push_back(Cloth(rng, light, Tint(light, 0.88f),
                                   rng.Unit() < 0.5f ? Print::Solid : Print::Ditsy, 11 * u));
            const Col a = Pick(rng, scheme);
            Col b = Pick(rng, scheme);
            // Both colours come from the same scheme and may turn out the same. Tinting b then
            // keeps the print distinguishable from its ground.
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
            // Repeating the first corner brings the stitched line back to where it started, so the
            // fourth side is stitched too.
            edge.push_back(edge.front());
            cv.Stitch(edge, c::cream, std::max(2.0f, 6 * u), std::max(1.5f, 4 * u), std::max(0.8f, 1.2f * u));
        }
    // Cornerstones where the sashing strips cross.
    Finish stone = Applique(u);
    stone.stitchInset = 0;
    const Fabric stoneCloth = Plain(rng, Pick(rng, scheme));
    // The inclusive limits give one more crossing than blocks in each direction, 5 by 4 = 20
    // squares, including those round the outside. Subtracting gap moves each to the upper left of
    // its block.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
        {
            const float x = ox + i * (s + gap) - gap, y = oy + j * (s + gap) - gap;
            // Since gap is 18 u, pictures less than 180 pixels high get no cornerstones. With a
            // gap of 18 each one is 10.8 wide with 3.6 of sashing around it.
            if (gap > 6)
                cv.Sew({Rect(x + gap * 0.2f, y + gap * 0.2f, gap * 0.6f, gap * 0.6f)}, stoneCloth, stone);
        }
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// A lone star: eight points of small diamonds in rings of colour.
Image SewnMedallion(int w, int h, Rng& rng)
{
    // The ground comes first, then the corner fans, the star and the binding. The star is centred
    // on the same point that is given to the ground's quilting.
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
        // With y pointing down, a quarter turn per corner keeps each fan inside the picture: the
        // top left one covers 0 to 90 degrees, the top right one 90 to 180, and so on.
        const float start = kPi / 2 * k;
        const int blades = 5;
        for (int b = 0; b < blades; ++b)
        {
            Contour wedge{corners[k]};
            for (int i = 0; i <= 6; ++i)
            {
                // Splits the quarter circle into five blades of 18 degrees. Each starts at the
                // angle where the one before it ends.
                const float a = start + kPi / 2 * (b + i / 6.0f) / blades;
                const float r = fan * (0.92f + 0.08f * std::sin(kPi * i / 6.0f));
                wedge.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
            }
            cv.Sew({wedge}, AnyPrint(rng, scheme[size_t(b) % scheme.size()], back, u), piece);
        }
        // Covers the point where the narrow ends of the blades meet.
        cv.Sew({Circle(corners[k].x, corners[k].y, fan * 0.3f)}, Plain(rng, scheme[0]), piece);
    }

    const int rings = rng.Int(3, 5);
    const float reach = std::min(cx, cy) * 0.93f;
    // A star point is a rhombus with an angle of 45 degrees, whose long diagonal is 2 * cos(22.5
    // degrees), about 1.85, times its side. Dividing by rings * 1.85 therefore puts the tips at
    // reach, whatever the number of rings.
    const float side = reach / (rings * 1.85f);
    std::vector<Fabric> ringCloth;
    const int offset = rng.Int(0, int(scheme.size()) - 1);
    // The diamonds below use the index i + j, which is at most 2 * rings - 2, so this list is long
    // enough. The offset and the modulo start at a random colour and wrap round the scheme.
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
        // The two sides of a star point lie 22.5 degrees either side of its axis. The next axis is
        // 45 degrees further on, so neighbouring points share an edge and the eight close the full
        // circle.
        const Pt e1{std::cos(a - kPi / 8) * side, std::sin(a - kPi / 8) * side};
        const Pt e2{std::cos(a + kPi / 8) * side, std::sin(a + kPi / 8) * side};
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < rings; ++i)
            {
                auto p = [&](float fi, float fj) {
                    return Pt{cx + e1.x * fi + e2.x * fj, cy + e1.y * fi + e2.y * fj};
                };
                const Contour d{p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)};
                // Diamonds with equal i + j lie in the same band out from the centre. Giving them
                // one cloth in all eight points forms the rings of colour.
                cv.Sew({d}, ringCloth[size_t(i + j)], diamond);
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
    // Works like the block grid above, but the grid is turned and larger than the picture, so it
    // runs off every side and gets no binding.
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
    // Blocks are built upright and each outline is then turned about the picture's centre.
    // Everything belonging to a block has to pass through here, or it would no longer line up with
    // the rest.
    auto place = [&](Contour c) { return Turned(std::move(c), centre, turn); };
    // Three extra blocks in each direction keep the corners covered after the turn. At 960 by 540
    // a block and its gap take 128, so there are 10 columns and 7 rows, starting 160 pixels left
    // of the picture and 178 above it.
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
    // Runs after all the sewing and the vignette, so the same factor applies evenly to cloth,
    // shadows and stitches.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cv.Multiply(x, y, 0.9f);
    return cv.ToImage();
}
} // namespace datagen::sewn
