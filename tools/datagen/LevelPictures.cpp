/*
 * Sews the plain cloths that lie under the workspace and pairs the name of each sewn picture kind
 * with the function that paints it. The table painters only choose a colour, print, quilting and
 * gap; one shared routine turns these into a single quilted sheet with a vignette. A new kind
 * needs a function of the same signature and a row in the list.
 */
#include "LevelPictureKit.h"

#include <algorithm>
#include <cmath>

namespace datagen
{
namespace sewn
{
namespace
{
// ---- Tables under the workspace ----------------------------------------

Image Table(int w, int h, Rng& rng, Col ground, Print print, int quilt, float gap)
{
    // Sizes are set for a table 768 pixels high, so a height of 1536 gives u = 2 and doubles them.
    const float u = float(h) / 768.0f;
    Canvas cv(w, h, ground);
    Fabric cloth = Cloth(rng, ground, Tint(ground, print == Print::Stars ? 1.2f : 0.9f), print,
                         (print == Print::Stars ? 44.0f : 26.0f) * u);
    Finish f = Ground(u, quilt, gap);
    f.quiltThread = Tint(ground, 1.25f);
    f.quiltCentre = {float(w) / 2 - 112 * u, float(h) / 2 - 74 * u}; // the workspace's centre
    // The sheet runs 20 pixels past the canvas on each side, so its own edge falls outside the
    // picture.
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
} // namespace sewn

const std::vector<SewnKind>& SewnKinds()
{
    using namespace sewn;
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
