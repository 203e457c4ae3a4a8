/*
 * Paints the logo for one language: an oval quilted badge, the name in letters of cloth, and a
 * ribbon with the subtitle. Letter shapes come from a font file through FreeType, are flattened
 * into contours, and are set along a shallow arch scaled to fit a given width. The name's letters
 * are then thickened and edged before sewing, while the subtitle's are sewn as they come. Pieces
 * go on from back to front, so the order of sewing decides what covers what.
 */
#include "LogoPainter.h"

#include "Fabric.h"
#include "Rng.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace datagen
{
namespace
{
using namespace fabric;
namespace c = fabric::colour;
constexpr float kPi = 3.14159265f;

// FreeType objects must be given back through its own calls, so the smart pointers in Face use
// these closers instead of delete.
struct LibraryCloser
{
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// A glyph's outline flattened into contours, in font units scaled to pixels
// with y pointing down and the pen at the origin.
struct Flattener
{
    // The contours so far. MoveTo opens a new one, and the other callbacks add to the last, so
    // they rely on a MoveTo having come first.
    Shape shape;
    // Where the previous segment ended. FreeType hands over only the control and end points of a
    // curve, so its start has to be remembered here.
    Pt last{0, 0};
    float scale = 1;

    // The minus sign turns FreeType's upward y into the canvas's downward one, so points above the
    // baseline get negative values.
    Pt At(const FT_Vector* v) const { return {float(v->x) * scale, -float(v->y) * scale}; }
    static Flattener& Of(void* user) { return *static_cast<Flattener*>(user); }

    // Returning 0 tells FreeType to carry on; another value would stop the walk through the
    // outline.
    static int MoveTo(const FT_Vector* to, void* user)
    {
        Flattener& f = Of(user);
        f.shape.emplace_back();
        f.last = f.At(to);
        f.shape.back().push_back(f.last);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        Flattener& f = Of(user);
        f.last = f.At(to);
        f.shape.back().push_back(f.last);
        return 0;
    }
    // Replaces a quadratic curve with eight straight pieces. The loop starts at 1 because the
    // start point is already in the contour; at i = 4 the weights are 1/4, 1/2 and 1/4.
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        Flattener& f = Of(user);
        const Pt a = f.last, b = f.At(control), e = f.At(to);
        for (int i = 1; i <= 8; ++i)
        {
            const float t = float(i) / 8, u = 1 - t;
            f.shape.back().push_back(
                {u * u * a.x + 2 * u * t * b.x + t * t * e.x, u * u * a.y + 2 * u * t * b.y + t * t * e.y});
        }
        f.last = e;
        return 0;
    }
    // Replaces a cubic curve with ten straight pieces. The four weights add up to 1 at each step,
    // and at the halfway point they are 1/8, 3/8, 3/8 and 1/8.
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        Flattener& f = Of(user);
        const Pt a = f.last, b = f.At(c1), d = f.At(c2), e = f.At(to);
        for (int i = 1; i <= 10; ++i)
        {
            const float t = float(i) / 10, u = 1 - t;
            const float k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
            f.shape.back().push_back(
                {k0 * a.x + k1 * b.x + k2 * d.x + k3 * e.x, k0 * a.y + k1 * b.y + k2 * d.y + k3 * e.y});
        }
        f.last = e;
        return 0;
    }
};

// One glyph measured at the scale given to Load, so letters loaded at different scales must not be
// mixed in a layout.
struct Letter
{
    Shape outline; // pen at the origin
    float advance = 0;
    float top = 0; // highest point over the baseline
};

// Owns a FreeType library and the first face of a font file. Outlines are read in font units and
// scaled here, so widths grow in exact proportion to the scale.
class Face
{
public:
    explicit Face(const std::string& path)
    {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            throw std::runtime_error("freetype: cannot initialise");
        // The handle is stored before the face is opened, so the library is still released if the
        // next step throws.
        m_lib.reset(lib);
        FT_Face face = nullptr;
        if (FT_New_Face(m_lib.get(), path.c_str(), 0, &face) != 0)
            throw std::runtime_error("freetype: cannot open " + path);
        m_face.reset(face);
    }

    float UnitsPerEm() const { return float(m_face->units_per_EM); }

    // The height of a capital over the baseline, in font units.
    float CapHeight()
    {
        // Measured on the letter H at scale 1. The fallback of 0.7 em keeps the result above zero,
        // since LayOut divides by it.
        const Letter h = Load(L'H', 1.0f);
        return h.top > 0 ? h.top : UnitsPerEm() * 0.7f;
    }

    Letter Load(wchar_t character, float scale)
    {
        Letter letter;
        const FT_UInt index = FT_Get_Char_Index(m_face.get(), FT_ULong(character));
        // FreeType returns index 0 for a character the face lacks. The error stops the logo rather
        // than letting a letter be replaced by another shape.
        if (index == 0 && character != L' ')
            throw std::runtime_error("logo: the face has no glyph for a letter of the name");
        // Without scaling, the outline and advance arrive in font units, and the scale argument
        // alone turns them into pixels. A glyph that fails to load comes back empty with no
        // advance.
        if (FT_Load_Glyph(m_face.get(), index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
            return letter;
        // The empty braces also zero the shift and delta fields, so FreeType passes the points on
        // unchanged.
        FT_Outline_Funcs funcs{};
        funcs.move_to = &Flattener::MoveTo;
        funcs.line_to = &Flattener::LineTo;
        funcs.conic_to = &Flattener::ConicTo;
        funcs.cubic_to = &Flattener::CubicTo;
        Flattener flat;
        flat.scale = scale;
        FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &flat);
        letter.outline = std::move(flat.shape);
        letter.advance = float(m_face->glyph->advance.x) * scale;
        FT_BBox box{};
        // The control box may reach beyond a curve because it includes control points, but it is
        // exact for straight-sided letters such as H.
        FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
        letter.top = float(box.yMax) * scale;
        return letter;
    }

    float Kerning(wchar_t left, wchar_t right, float scale) const
    {
        FT_Vector k{};
        FT_Get_Kerning(m_face.get(), FT_Get_Char_Index(m_face.get(), FT_ULong(left)),
                       FT_Get_Char_Index(m_face.get(), FT_ULong(right)), FT_KERNING_UNSCALED, &k);
        return float(k.x) * scale;
    }

private:
    // Declared before the face because members are destroyed in reverse: the face must be closed
    // while its library still exists.
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> m_lib;
    std::unique_ptr<FT_FaceRec_, FaceCloser> m_face;
};

struct Placed
{
    Shape outline;
    // The point the letter was turned about: the middle of its advance, half the requested capital
    // height above its lifted baseline.
    Pt centre;
};

// The text's letters along an arch: each letter turned to follow the curve.
// bend is the rise of the middle over the ends, in pixels.
std::vector<Placed> LayOut(Face& face, const std::wstring& text, float capHeight, float maxWidth, Pt centre,
                           float bend, float tracking)
{
    // Pixels per font unit: a capital of 700 units asked to be 100 pixels high gives about 0.143.
    // Tracking is in font units too and is multiplied by the same scale.
    float scale = capHeight / face.CapHeight();
    // Adds advances, kerning and tracking, with no tracking after the last letter, so the result
    // spans the word without a trailing gap.
    auto width = [&](float s)
    {
        float w = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            w += face.Load(text[i], s).advance + (i + 1 < text.size() ? tracking * s : 0);
            if (i + 1 < text.size())
                w += face.Kerning(text[i], text[i + 1], s);
        }
        return w;
    };
    const float natural = width(scale);
    // Only shrinks, never stretches. Each part of the width is proportional to the scale, so one
    // correction is enough: 500 pixels into 400 multiplies it by 0.8.
    if (natural > maxWidth)
        scale *= maxWidth / natural;
    const float total = width(scale);
    std::vector<Placed> out;
    float pen = centre.x - total / 2;
    // The lower limit of one pixel avoids dividing by zero when the text has no width.
    const float half = std::max(total / 2, 1.0f);
    for (size_t i = 0; i < text.size(); ++i)
    {
        Letter l = face.Load(text[i], scale);
        const float mid = pen + l.advance / 2;
        const float t = (mid - centre.x) / half; // -1 .. 1 along the word
        // The lift is a parabola, full in the middle and zero at the ends, and the angle below is
        // its slope in downward y. With bend 17 and half 200, t = 0.5 gives a lift of 12.75 and a
        // turn of about 0.085 radians.
        const float lift = bend * (1 - t * t);
        const float angle = std::atan(2 * bend * t / half);
        Shape shape;
        for (Contour& contour : l.outline)
        {
            Contour moved = Moved(contour, pen, centre.y - lift);
            shape.push_back(Turned(moved, {mid, centre.y - lift - capHeight / 2}, angle));
        }
        // A space has no contours and is left out of the result, yet its advance still moves the
        // pen below.
        if (!shape.empty())
            out.push_back({std::move(shape), {mid, centre.y - lift - capHeight / 2}});
        // The pen must advance by the same terms that width adds up, or the word would drift off
        // its centre.
        pen += l.advance + tracking * scale;
        if (i + 1 < text.size())
            pen += face.Kerning(text[i], text[i + 1], scale);
    }
    return out;
}

// Signed area by the shoelace sum; the sign tells which way the contour winds. The square (0,0),
// (2,0), (2,2), (0,2) gives +4, and the same points in reverse give -4.
float Area(const Contour& c)
{
    float a = 0;
    for (size_t i = 0; i < c.size(); ++i)
    {
        const Pt p = c[i], q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The shape grown by d on every side: outer contours move out and holes
// shrink, as the face winds them opposite ways.
Shape Grown(const Shape& shape, float d)
{
    const Contour* largest = nullptr;
    for (const Contour& c : shape)
        if (!largest || std::fabs(Area(c)) > std::fabs(Area(*largest)))
            largest = &c;
    if (!largest)
        return shape;
    // The largest contour is taken as an outer one, so its winding decides which side is outwards.
    // Fonts differ in this direction, so it is measured, not assumed.
    const float sign = Area(*largest) > 0 ? 1.0f : -1.0f;
    Shape out;
    for (const Contour& c : shape)
    {
        const size_t n = c.size();
        Contour grown;
        for (size_t i = 0; i < n; ++i)
        {
            const Pt a = c[(i + n - 1) % n], b = c[(i + 1) % n];
            // The line between the two neighbours stands in for the contour's direction at this
            // point, and the point moves d at right angles to it. A square's corners move d along
            // the diagonal, so its sides move out by only about 0.71 d. The tiny minimum length
            // guards against neighbours that coincide.
            const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(std::hypot(dx, dy), 1e-4f);
            grown.push_back({c[i].x + sign * d * dy / len, c[i].y - sign * d * dx / len});
        }
        out.push_back(std::move(grown));
    }
    return out;
}

// A satin-stitched edge round a shape: thread laid along every contour.
void Edge(Canvas& cv, const Shape& shape, float width, Col thread)
{
    // The remainder joins the last point back to the first, which closes the thread round the
    // contour.
    for (const Contour& contour : shape)
        for (size_t i = 0; i < contour.size(); ++i)
            cv.Thread(contour[i], contour[(i + 1) % contour.size()], width, thread, 1.0f);
}

struct Words
{
    std::wstring name, subtitle;
};

// Gives the name and subtitle for a language code and throws for an unknown one, so a new language
// needs its words here and a face that has all their letters.
Words WordsFor(const std::string& language)
{
    if (language == "en")
        return {L"Quiltora", L"Patchwork"};
    if (language == "ru")
        return {L"\u041A\u0432\u0438\u043B\u0442\u043E\u0440\u0430",
                L"\u043B\u043E\u0441\u043A\u0443\u0442\u043D\u044B\u0435 "
                L"\u0438\u0441\u0442\u043E\u0440\u0438\u0438"};
    throw std::invalid_argument("logo: no words for the language " + language);
}
} // namespace

// Sizes are set for a height of 340, where u is 1. A missing language, font file or glyph ends the
// painting with an exception.
Image PaintLogo(const std::string& facePath, const std::string& language, int width, int height)
{
    const Words words = WordsFor(language);
    Face face(facePath);
    // The seed depends only on the language, so repeated runs make the same random choices, and
    // Russian gets its own set.
    Rng rng(0x51u + uint64_t(language == "ru"));
    const float w = float(width), h = float(height), u = h / 340.0f;
    Canvas cv = Canvas::Clear(width, height);

    // The badge: a scalloped oval of quilted linen bound in a striped cloth.
    const Pt mid{w / 2, h * 0.45f};
    const float rx = w * 0.47f, ry = h * 0.41f;
    Fabric binding;
    binding.ground = c::brick;
    binding.ink = Scale(c::brick, 0.75f);
    binding.accent = c::cream;
    binding.print = Print::Stripes;
    binding.scale = 9 * u;
    binding.angle = kPi / 4;
    binding.seed = 7;
    Finish bound;
    bound.puff = 9 * u;
    bound.shadow = 0.45f;
    bound.shadowOffset = 5 * u;
    bound.stitchInset = 0;
    // The striped oval is sewn whole, and the smaller linen one laid over it leaves a ring 13 u
    // wide showing as the binding.
    cv.Sew({Ellipse(mid.x, mid.y, rx, ry, 180)}, binding, bound);

    Fabric linen;
    linen.ground = c::cream;
    linen.ink = Scale(c::cream, 0.93f);
    linen.accent = c::linen;
    linen.print = Print::Ditsy;
    linen.scale = 14 * u;
    linen.seed = 11;
    Finish quilted;
    quilted.puff = 10 * u;
    quilted.shadow = 0.3f;
    quilted.shadowOffset = 2 * u;
    quilted.stitchInset = 6 * u;
    quilted.thread = Scale(c::brick, 0.9f);
    quilted.stitchLength = 7 * u;
    quilted.stitchGap = 4 * u;
    quilted.stitchWidth = 1.6f * u;
    quilted.quilt = 2;
    quilted.quiltGap = 26 * u;
    quilted.quiltThread = Scale(c::linen, 0.92f);
    const float inset = 13 * u;
    cv.Sew({Ellipse(mid.x, mid.y, rx - inset, ry - inset, 160)}, linen, quilted);

    // The name: every letter cut from its own cloth, edged in a dark satin
    // stitch with a running stitch of cream inside.
    const std::vector<Col> cloths{c::coral, c::teal,  c::mustard, c::plum,
                                  c::sage,  c::denim, c::rose,    c::terracotta};
    const std::vector<Print> prints{Print::Dots,   Print::Gingham, Print::Ditsy, Print::Stripes,
                                    Print::Checks, Print::Stars,   Print::Plaid, Print::Dots};
    // The name may fill 84% of the badge's width; longer words are shrunk by LayOut. Its baseline
    // starts 0.06 of the height below the badge's middle and rises by 0.05 in the centre.
    const std::vector<Placed> name =
        LayOut(face, words.name, h * 0.3f, rx * 1.68f, {mid.x, mid.y + h * 0.06f}, h * 0.05f, 60.0f);
    Finish letterFinish;
    letterFinish.puff = 6 * u;
    letterFinish.shadow = 0.5f;
    letterFinish.shadowOffset = 4 * u;
    letterFinish.stitchInset = 3.6f * u;
    letterFinish.thread = c::cream;
    letterFinish.stitchLength = 4.5f * u;
    letterFinish.stitchGap = 3 * u;
    letterFinish.stitchWidth = 1.3f * u;
    for (size_t i = 0; i < name.size(); ++i)
    {
        Fabric f;
        f.ground = cloths[i % cloths.size()];
        f.ink = Lerp(f.ground, c::white, 0.45f);
        f.accent = Scale(f.ground, 0.7f);
        // Steps of three with a random extra 0 or 1 put neighbouring letters two to four places
        // apart, so they do not share a print, even though Dots stands at both ends of the list.
        // Letter 1 takes entry 3 or 4, letter 2 entry 6 or 7.
        f.print = prints[(i * 3 + size_t(rng.Int(0, 1))) % prints.size()];
        f.scale = (f.print == Print::Stripes ? 7.0f : 10.0f) * u;
        f.angle = rng.Range(-0.4f, 0.4f);
        f.seed = uint32_t(rng.Next());
        // Thickens the letter and narrows its holes. The dark thread is laid along this grown
        // outline first, and the cloth sewn over it covers the inner part.
        const Shape cut = Grown(name[i].outline, 3.2f * u);
        Edge(cv, cut, 4.0f * u, Scale(c::brown, 0.5f));
        cv.Sew(cut, f, letterFinish);
    }

    // The subtitle on a ribbon across the badge's foot, its tails folded back.
    const float ribbonY = mid.y + ry * 0.78f, ribbonH = h * 0.17f, half = rx * 0.82f;
    Contour path;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = float(i) / 40 * 2 - 1;
        // The ribbon's middle rises by 0.035 of the height, close to the 0.03 used for the
        // subtitle's arch, so the text follows the cloth.
        path.push_back({mid.x + t * half, ribbonY - h * 0.035f * (1 - t * t)});
    }
    Fabric ribbon;
    ribbon.ground = c::navy;
    ribbon.ink = Lerp(c::navy, c::denim, 0.6f);
    ribbon.accent = c::sky;
    ribbon.print = Print::Twill;
    ribbon.scale = 6 * u;
    ribbon.seed = 5;
    Fabric tail = ribbon;
    tail.ground = Scale(c::navy, 0.75f);
    Finish ribbonFinish;
    ribbonFinish.puff = 5 * u;
    ribbonFinish.shadow = 0.45f;
    ribbonFinish.shadowOffset = 4 * u;
    ribbonFinish.stitchInset = 4 * u;
    ribbonFinish.thread = c::butter;
    ribbonFinish.stitchLength = 5 * u;
    ribbonFinish.stitchGap = 3 * u;
    ribbonFinish.stitchWidth = 1.3f * u;
    for (float side : {-1.0f, 1.0f})
    {
        // Each tail starts 10 u inside the ribbon's end and reaches 46 u beyond it. Multiplying by
        // side mirrors the shape, including the notch cut 16 u into the outer end.
        const float x0 = mid.x + side * (half - 10 * u), x1 = mid.x + side * (half + 46 * u);
        const float y = ribbonY + ribbonH * 0.28f;
        Contour t{{x0, y - ribbonH / 2},
                  {x1, y - ribbonH / 2},
                  {x1 - side * 16 * u, y},
                  {x1, y + ribbonH / 2},
                  {x0, y + ribbonH / 2}};
        cv.Sew({t}, tail, ribbonFinish);
    }
    // Sewn after the tails so that it covers their inner ends and they seem to fold behind it.
    cv.Sew({Ribbon(path, ribbonH)}, ribbon, ribbonFinish);
    // The capitals are 0.42 of the ribbon's height and their baseline lies 0.2 below its middle
    // line, which centres them almost exactly on the cloth unless the width limit shrinks them.
    const std::vector<Placed> subtitle = LayOut(face, words.subtitle, ribbonH * 0.42f, half * 1.7f,
                                                {mid.x, ribbonY + ribbonH * 0.2f}, h * 0.03f, 20.0f);
    Fabric thread;
    thread.ground = c::butter;
    thread.ink = Lerp(c::butter, c::white, 0.4f);
    thread.print = Print::Twill;
    thread.scale = 3 * u;
    thread.seed = 3;
    Finish embroidered;
    embroidered.puff = 2 * u;
    embroidered.shadow = 0.5f;
    embroidered.shadowOffset = 1.5f * u;
    for (const Placed& letter : subtitle)
        cv.Sew(letter.outline, thread, embroidered);

    return cv.ToImage();
}
} // namespace datagen
