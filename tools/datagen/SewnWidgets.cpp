/*
 * Paints one interface picture from a WidgetSpec: PaintSewnWidget opens a clear canvas, picks a
 * painter by the paint name and writes the result out only when one matched. Painters dye their
 * cloth from the hue and, where they read the state, let it change colour, depth or direction; a
 * state they do not test for gives the resting look. The cloth seed is fixed, so no random
 * generator is involved.
 */
#include "SewnWidgets.h"

#include "Fabric.h"

#include <algorithm>
#include <cmath>

namespace datagen
{
namespace
{
using namespace fabric;
namespace c = fabric::colour;

// The widget's hue brought to the muted cloth of the pictures.
Col Dye(float hue, float saturation, float value)
{
    // Hue is a turn of the colour circle and wraps, so 1.25 equals 0.25. Hue 0.5 with saturation
    // 0.42 and value 0.72 gives sector 3 and f = 0, hence p = 0.4176, q = 0.72 and the colour
    // (0.4176, 0.72, 0.72).
    hue = (hue - std::floor(hue)) * 6.0f;
    // The remainder catches a tiny negative hue that rounds up to a full 1 and would otherwise
    // index past the table.
    const int i = int(hue) % 6;
    const float f = hue - std::floor(hue), p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    const float rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                             {p, q, value}, {t, p, value}, {value, p, q}};
    return {rgb[i][0], rgb[i][1], rgb[i][2]};
}

Col Lighter(Col a, float k)
{
    return Lerp(a, c::white, k);
}

struct Look
{
    Col cloth;
    float drop; // how far the patch sits pressed down
    bool muted;
};

// A clicked_over widget is both lightened and pressed, while clicked alone is darkened; disabled
// comes last because it replaces the dyed cloth with grey.
Look StateLook(const WidgetSpec& s)
{
    Look l{Dye(s.hue, 0.42f, 0.72f), 0, false};
    if (s.state == "over" || s.state == "clicked_over")
        l.cloth = Lighter(l.cloth, 0.18f);
    if (s.state == "clicked" || s.state == "clicked_over")
        l.drop = 2;
    if (s.state == "clicked")
        l.cloth = Scale(l.cloth, 0.82f);
    if (s.state == "disabled")
    {
        l.cloth = Lerp(c::linen, c::charcoal, 0.35f);
        l.muted = true;
    }
    return l;
}

Fabric Cloth(Col ground, Print print, float scale, Col ink)
{
    Fabric f;
    f.ground = ground;
    f.ink = ink;
    f.accent = ink;
    f.print = print;
    f.scale = scale;
    f.seed = 7;
    return f;
}

Finish Padded(float size, float drop)
{
    Finish f;
    f.puff = std::max(3.0f, size * 0.22f);
    f.shadow = 0.45f;
    f.shadowOffset = std::max(1.0f, 3.0f - drop);
    f.stitchInset = std::max(3.0f, size * 0.09f);
    f.stitchLength = std::max(3.0f, size * 0.09f);
    f.stitchGap = std::max(2.0f, size * 0.06f);
    f.stitchWidth = size < 40 ? 1.0f : 1.4f;
    f.thread = c::cream;
    return f;
}

void Button(Canvas& cv, const WidgetSpec& s, bool round)
{
    const Look l = StateLook(s);
    const float w = float(s.width), h = float(s.height), m = 2;
    const float side = std::min(w, h);
    // The foot lies at h - 5 at rest and h - 3 when pressed; with Padded's shadow offsets of 3 and
    // 1 both add up to h - 2, so the patch moves down onto its shadow.
    const Contour shape = round ? Ellipse(w / 2, (h - 3) / 2 + l.drop, w / 2 - m, (h - 3) / 2 - m, 64)
                                : RoundRect(m, m + l.drop, w - 2 * m, h - 3 - 2 * m, side * 0.3f);
    Finish f = Padded(side, l.drop);
    // Cream would stand out on the grey, so a disabled button is stitched in a lighter shade of
    // its own cloth.
    if (l.muted)
        f.thread = Lighter(l.cloth, 0.35f);
    cv.Sew({shape}, Cloth(l.cloth, Print::Dots, std::max(6.0f, side * 0.16f), Lighter(l.cloth, 0.12f)), f);
}

void Checkbox(Canvas& cv, const WidgetSpec& s)
{
    Look l = StateLook(s);
    const float w = float(s.width), h = float(s.height);
    // The box itself never moves: drop serves here just as the sign of a ticked state, which
    // whitens the ground.
    const Col ground = l.muted ? Lerp(c::linen, c::charcoal, 0.25f)
                               : (l.drop > 0 || s.state == "over" ? c::white : c::cream);
    Finish f = Padded(w, 0);
    f.thread = Dye(s.hue, 0.45f, 0.6f);
    cv.Sew({RoundRect(2, 2, w - 4, h - 5, w * 0.18f)}, Cloth(ground, Print::Solid, 8, ground), f);
    if (s.state == "clicked" || s.state == "clicked_over")
    {
        const Col thread = c::brick;
        const float t = std::max(2.5f, w * 0.1f);
        // The two strokes meet at (0.43 w, 0.7 h); in a 40 pixel box the tick runs through (9.6,
        // 20), (17.2, 28) and (31.2, 10.4).
        cv.Thread({w * 0.24f, h * 0.5f}, {w * 0.43f, h * 0.7f}, t, thread, 1);
        cv.Thread({w * 0.43f, h * 0.7f}, {w * 0.78f, h * 0.26f}, t, thread, 1);
    }
}

void StarPatch(Canvas& cv, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height), r = std::min(w, h) * 0.47f;
    const bool neutral = s.state == "disabled";
    const Col cloth = neutral ? Lerp(c::linen, c::charcoal, 0.3f) : Dye(s.hue, 0.55f, 0.82f);
    // Padded's puff, shadow strength and thread are kept; the stitch sizes are set again from r,
    // finer below r = 16, which is a patch of about 34 pixels.
    Finish f = Padded(r * 1.3f, 0);
    f.stitchInset = std::max(2.0f, r * 0.14f);
    f.stitchLength = std::max(2.0f, r * 0.16f);
    f.stitchGap = std::max(1.5f, r * 0.1f);
    f.stitchWidth = r < 16 ? 0.8f : 1.2f;
    f.shadowOffset = r < 16 ? 1.0f : 2.5f;
    cv.Sew({Star(w / 2, h * 0.52f, r, r * 0.48f, 5, 0)},
           Cloth(cloth, Print::Dots, std::max(4.0f, r * 0.3f), Lighter(cloth, 0.2f)), f);
}

void Panel(Canvas& cv, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    const Col binding = Dye(s.hue, 0.55f, 0.55f);
    Finish outer = Padded(40, 0);
    outer.puff = 6;
    outer.stitchInset = 0;
    cv.Sew({RoundRect(2, 2, w - 4, h - 6, 22)}, Cloth(binding, Print::Stripes, 9, Scale(binding, 0.85f)),
           outer);
    Finish inner = Padded(40, 0);
    inner.puff = 9;
    inner.shadow = 0.3f;
    inner.shadowOffset = 2;
    inner.stitchInset = 7;
    inner.stitchLength = 7;
    inner.stitchGap = 4;
    inner.thread = Dye(s.hue, 0.45f, 0.62f);
    // Leaves 9 pixels of binding on each side: the outer patch ends at w - 2 and h - 4, this one
    // at w - 11 and h - 13. The margins are fixed, so a panel must be wider than 22 and taller
    // than 24 pixels.
    cv.Sew({RoundRect(11, 11, w - 22, h - 24, 15)}, Cloth(c::cream, Print::Solid, 10, c::cream), inner);
}

// Lying or standing: the rounding and padding follow the narrow side.
void Bar(Canvas& cv, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height), t = std::min(w, h);
    const bool groove = s.state == "disabled";
    const Col cloth = groove ? Lerp(c::brown, c::charcoal, 0.5f) : Dye(s.hue, 0.45f, 0.74f);
    Finish f;
    f.puff = std::max(2.0f, t * 0.3f);
    f.shadow = groove ? 0.0f : 0.35f;
    f.shadowOffset = 1;
    if (t >= 16)
    {
        f.stitchInset = t * 0.22f;
        f.stitchLength = 5;
        f.stitchGap = 3;
        f.stitchWidth = 1;
        f.thread = groove ? Scale(cloth, 1.4f) : Lighter(cloth, 0.5f);
    }
    cv.Sew({RoundRect(1, 1, w - 2, h - 2, t / 2)}, Cloth(cloth, Print::Solid, 8, cloth), f);
}

// A sewing button: a rim, four holes and the thread through them.
void Knob(Canvas& cv, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height), r = std::min(w, h) * 0.5f - 2;
    const Col cloth = Dye(s.hue, 0.45f, 0.8f);
    Finish f;
    f.puff = r * 0.35f;
    f.shadow = 0.45f;
    f.shadowOffset = 2;
    cv.Sew({Circle(w / 2, h / 2, r)}, Cloth(cloth, Print::Solid, 8, cloth), f);
    Finish dish;
    dish.puff = r * 0.3f;
    // Without a shadow the smaller disc reads as a hollow in the button, not as a second one lying
    // on top.
    dish.shadow = 0;
    cv.Sew({Circle(w / 2, h / 2, r * 0.7f)}, Cloth(Scale(cloth, 0.9f), Print::Solid, 8, cloth), dish);
    const float d = r * 0.24f;
    cv.Thread({w / 2 - d, h / 2 - d}, {w / 2 + d, h / 2 + d}, std::max(1.5f, r * 0.14f), c::cream, 1);
    cv.Thread({w / 2 + d, h / 2 - d}, {w / 2 - d, h / 2 + d}, std::max(1.5f, r * 0.14f), c::cream, 1);
}

void Arrow(Canvas& cv, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    Contour p{{w * 0.22f, h * 0.12f}, {w * 0.88f, h * 0.5f}, {w * 0.22f, h * 0.88f}, {w * 0.38f, h * 0.5f}};
    // The points describe an arrow to the right; mirroring takes the tip from 0.88 w to 0.12 w.
    // Any other state leaves it pointing right.
    if (s.state == "left")
        for (Pt& q : p)
            q.x = w - q.x;
    Finish f = Padded(std::min(w, h), 0);
    f.stitchInset = 3;
    f.stitchLength = 4;
    f.stitchGap = 3;
    f.stitchWidth = 1;
    const Col cloth = Dye(s.hue, 0.55f, 0.85f);
    cv.Sew({p}, Cloth(cloth, Print::Dots, 7, Lighter(cloth, 0.2f)), f);
}
} // namespace

bool PaintSewnWidget(const WidgetSpec& s, Image& out)
{
    Canvas cv = Canvas::Clear(s.width, s.height);
    if (s.paint == "button")
        Button(cv, s, false);
    else if (s.paint == "round_button")
        Button(cv, s, true);
    else if (s.paint == "checkbox")
        Checkbox(cv, s);
    else if (s.paint == "star")
        StarPatch(cv, s);
    else if (s.paint == "panel")
        Panel(cv, s);
    else if (s.paint == "bar")
        Bar(cv, s);
    else if (s.paint == "knob")
        Knob(cv, s);
    else if (s.paint == "arrow")
        Arrow(cv, s);
    else
        return false;
    out = cv.ToImage();
    return true;
}
} // namespace datagen
