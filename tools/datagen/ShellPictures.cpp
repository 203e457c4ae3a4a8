/*
 * Draws the menu and window pictures, each by a function of width, height and Rng that ShellKinds
 * lists under its name. The flat ones need no random values and lay rounded rectangles straight
 * onto an Image; MakersMark sews patches onto a Canvas and converts it at the end. Its calls run
 * from back to front, so their order is the stacking order.
 */
#include "ShellPictures.h"

#include "Fabric.h"
#include "SewnKit.h"

#include <cmath>

namespace datagen
{
namespace
{
using namespace fabric;
using namespace kit;
namespace c = fabric::colour;

Image White(int w, int h, Rng&)
{
    return Image(w, h, {255, 255, 255, 255});
}

Image Card(int w, int h, Rgba edge, Rgba face, Rgba shine)
{
    Image img(w, h);
    const float r = float(std::min(w, h)) * 0.12f;
    // The margins grow by 4 pixels a layer, from 1 to 5 to 9, so 4 pixels of edge show round the
    // face; the radii shrink along with them. For 100 x 140 they are 12, 8.4 and 6.
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), r, edge);
    img.FillRoundedRect(5.0f, 5.0f, float(w - 10), float(h - 10), r * 0.7f, face);
    img.FillRoundedRect(9.0f, 9.0f, float(w - 18), float(h) * 0.35f, r * 0.5f, shine);
    return img;
}

Image TrophyBackOpen(int w, int h, Rng&)
{
    return Card(w, h, {150, 98, 30, 255}, {246, 214, 140, 255}, {255, 236, 186, 120});
}

Image TrophyBackClosed(int w, int h, Rng&)
{
    return Card(w, h, {96, 90, 84, 255}, {190, 184, 176, 255}, {214, 210, 204, 110});
}

Image RowHighlight(int w, int h, Rng&)
{
    Image img(w, h);
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), float(h) * 0.3f, {236, 160, 60, 150});
    return img;
}

Image InputField(int w, int h, Rng&)
{
    Image img(w, h);
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), float(h) * 0.25f, {120, 84, 50, 255});
    img.FillRoundedRect(4.0f, 4.0f, float(w - 8), float(h - 8), float(h) * 0.2f, {255, 251, 242, 255});
    return img;
}
// The makers' mark on the splash screen: a lantern of patches glowing over a
// field, sewn on a quilted night card.
Image MakersMark(int w, int h, Rng& rng)
{
    // Patch sizes follow the height, with u = 1 at 384 pixels; a wider picture gets more night and
    // longer hills, not a larger lantern.
    const float W = float(w), H = float(h), u = H / 384.0f;
    Canvas cv = Canvas::Clear(w, h);
    Finish binding = Applique(u);
    binding.stitchInset = 0;
    cv.Sew({RoundRect(2 * u, 2 * u, W - 4 * u, H - 6 * u, 26 * u)},
           Cloth(rng, Tint(c::brown, 0.9f), Tint(c::brown, 0.75f), Print::Stripes, 9 * u), binding);
    Finish card = Ground(u, 2, 24);
    // Ground leaves the edge stitch off, so it is turned on again here.
    card.stitchInset = 8 * u;
    card.thread = Tint(c::gold, 0.9f);
    card.quiltCentre = {W * 0.5f, H * 0.42f};
    card.quiltThread = Tint(c::navy, 1.25f);
    cv.Sew({RoundRect(12 * u, 12 * u, W - 24 * u, H - 26 * u, 18 * u)},
           Cloth(rng, c::midnight, Tint(c::navy, 0.9f), Print::Velvet, 10 * u), card);
    // The field under the lantern: two hills of green patchwork.
    const float ground = H * 0.78f;
    Finish hill = Applique(u);
    hill.stitchInset = 5 * u;
    // One u more than the card's own margin of 12 u, so the hills stay off the binding.
    const float inset = 13 * u;
    cv.Sew({Band(inset, W - inset, H - 15 * u,
                 [&](float x) { return ground - 16 * u * std::sin((x / W) * 3.1416f); })},
           Cloth(rng, c::forest, Tint(c::forest, 1.2f), Print::Gingham, 10 * u), hill);
    cv.Sew({Band(W * 0.45f, W - inset, H - 15 * u,
                 [&](float x) { return ground + 10 * u - 12 * u * std::sin((x - W * 0.45f) / W * 5.0f); })},
           Cloth(rng, c::moss, Tint(c::moss, 1.2f), Print::Checks, 9 * u), hill);
    // The lantern: a ring, a cap, a glowing body with its frame, a base.
    const float cx = W * 0.5f, top = H * 0.14f, bw = 92 * u, bh = 128 * u;
    // At H = 384 the body runs from 105.76 to 233.76 and the base ends at 249.76, above the first
    // hill's ridge at about 283.5.
    const float bodyTop = top + 52 * u;
    Finish metal = Applique(u);
    metal.stitchInset = 4 * u;
    metal.thread = c::butter;
    // Its light: rings of ever warmer velvet.
    for (int i = 0; i < 6; ++i)
    {
        // Largest first, from 118 u down to 68 u, each mixing in 7 percent more mustard; the
        // reverse order would bury the small ones. Puff and shadow are zero so the discs blend
        // without raised edges.
        const float r = (118 - i * 10) * u;
        Finish glow;
        glow.puff = 0;
        glow.shadow = 0;
        const Col warm = Lerp(c::midnight, c::mustard, 0.16f + float(i) * 0.07f);
        cv.Sew({Circle(cx, bodyTop + bh * 0.5f, r)}, Cloth(rng, warm, warm, Print::Solid, 8), glow);
    }
    Finish hanger = Applique(u);
    hanger.stitchInset = 0;
    hanger.puff = 2 * u;
    cv.Sew({Circle(cx, top + 10 * u, 13 * u), Circle(cx, top + 10 * u, 8 * u)},
           Cloth(rng, c::brick, Tint(c::brick, 0.8f), Print::Solid, 6), hanger);
    // The tip at top + 20 u lies over the ring's foot at top + 23 u, joining the two.
    cv.Sew({Tri(cx - bw * 0.62f, bodyTop, cx + bw * 0.62f, bodyTop, cx, top + 20 * u)},
           Cloth(rng, c::brick, Tint(c::brick, 0.8f), Print::Stripes, 6 * u), metal);
    Finish pane = Applique(u);
    pane.stitchInset = 5 * u;
    pane.thread = c::cream;
    cv.Sew({RoundRect(cx - bw * 0.5f, bodyTop, bw, bh, 14 * u)},
           Cloth(rng, c::butter, Tint(c::butter, 1.1f), Print::Dots, 9 * u), pane);
    Finish flame = Applique(u);
    flame.stitchInset = 3 * u;
    flame.thread = c::butter;
    const float fy = bodyTop + bh * 0.62f;
    // The posts sit flush with the pane's sides and go on before the base, which covers their
    // lower ends.
    for (const float x : {cx - bw * 0.5f, cx + bw * 0.5f - 8 * u})
        cv.Sew({RoundRect(x, bodyTop - 2 * u, 8 * u, bh + 4 * u, 3 * u)},
               Cloth(rng, c::brown, Tint(c::brown, 0.8f), Print::Twill, 4 * u), metal);
    cv.Sew({Leaf({cx, fy + 34 * u}, {cx, fy - 44 * u}, 44 * u)},
           Cloth(rng, c::coral, Tint(c::coral, 1.15f), Print::Solid, 8), flame);
    cv.Sew({Leaf({cx, fy + 26 * u}, {cx, fy - 16 * u}, 22 * u)},
           Cloth(rng, c::mustard, c::butter, Print::Solid, 8), flame);
    cv.Sew({RoundRect(cx - bw * 0.62f, bodyTop + bh - 2 * u, bw * 1.24f, 18 * u, 6 * u)},
           Cloth(rng, c::brick, Tint(c::brick, 0.8f), Print::Stripes, 6 * u), metal);
    // Stars in the night around it.
    Finish star = Applique(u);
    star.puff = 3 * u;
    star.stitchInset = 0;
    for (int n = 0; n < 14; ++n)
    {
        const Pt p{rng.Range(0.08f, 0.92f) * W, rng.Range(0.1f, 0.6f) * H};
        // A star of at most 11 u kept 130 u from the centre line stays clear of the 118 u glow. A
        // skipped one is not replaced, so 14 is an upper limit.
        if (std::fabs(p.x - cx) < 130 * u)
            continue;
        const float r = rng.Range(5, 11) * u;
        cv.Sew({Star(p.x, p.y, r, r * 0.45f, 5, rng.Range(-0.3f, 0.3f))},
               Cloth(rng, c::gold, c::butter, Print::Solid, 5), star);
    }
    return cv.ToImage();
}
} // namespace

const std::vector<SewnKind>& ShellKinds()
{
    static const std::vector<SewnKind> kinds{
        {"white", White},
        {"trophy_back_open", TrophyBackOpen},
        {"trophy_back_closed", TrophyBackClosed},
        {"row_highlight", RowHighlight},
        {"input_field", InputField},
        {"makers_mark", MakersMark},
    };
    return kinds;
}
} // namespace datagen
