/*
 * Paints three scenes, land, night and sea, as layers of cloth sewn from back to front. Each
 * painter chooses where its sun or moon stands, sews a sky that takes that point as its centre,
 * adds what hangs in the sky, then lays overlapping hills or waves from far to near and binds the
 * edge last. Things that stand on a layer are sewn right after it, so the next layer can overlap
 * them. One random generator serves a whole picture, so an added or moved draw changes the choices
 * that follow.
 */
#include "LevelPictureKit.h"

#include <algorithm>
#include <cmath>

// Scenes: landscapes, night skies and the sea.
namespace datagen::sewn
{
namespace
{
// The first run of points follows a half circle on the left, the second comes back along a half
// ellipse on the right whose half width is phase times r. With r 40 and phase 0.5 the middle row
// spans from cx - 40 to cx + 20. Phase 0 gives a half disc and 1 a full one.
Contour Crescent(float cx, float cy, float r, float phase)
{
    // The lit limb is a half circle, the terminator half an ellipse.
    Contour c;
    for (int i = 0; i <= 40; ++i)
    {
        const float a = kPi / 2 + kPi * i / 40.0f;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // The return run leaves out both ends, since the two tips are already in the list and would be
    // doubled.
    for (int i = 39; i > 0; --i)
    {
        const float a = kPi / 2 + kPi * i / 40.0f;
        c.push_back({cx - phase * r * std::cos(a), cy + r * std::sin(a)});
    }
    return c;
}

// The boat is centred on x, and its parts are placed as fractions of size above or below water.
// The hull is sewn last, so its top edge lies over the foot of the mast.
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
    // The deck corners stand wider than the curve below them. At size 100 the hull is 120 wide at
    // the water, 150 at the deck 18 above it, and dips about 19 below.
    hull.push_back({x + size * 0.75f, water - size * 0.18f});
    hull.push_back({x - size * 0.75f, water - size * 0.18f});
    cv.Thread({x, water - size * 0.18f}, {x, water - size * 1.3f}, 5 * u, c::brown, 1);
    const Fabric sail = Cloth(rng, c::cream, Pick(rng, {c::brick, c::denim, c::coral, c::teal}),
                              Print::Stripes, 14 * u, kPi / 2);
    // Each sail keeps 3 u clear of the mast's line, so the thread stays visible between them.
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

// Builds from the rock upwards, measuring from water: the tower stands from 0.2 to 1.6 of size
// above it, with the lamp room and roof on top of that.
void Lighthouse(Canvas& cv, Rng& rng, float x, float water, float size, float u)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    // The wave keeps the radius between 0.7 and 1 of its full length, and angles up to pi get half
    // of that, which flattens one side of the rock.
    Contour rock =
        Polar(x, water, size * 0.55f, 60,
              [&](float a) { return (0.85f + 0.15f * std::sin(5 * a + 1)) * (a > kPi ? 1.0f : 0.5f); });
    cv.Sew({rock}, Cloth(rng, c::charcoal, Tint(c::charcoal, 1.4f), Print::Dots, 9 * u), f);
    const float top = water - size * 1.6f, bw = size * 0.3f, tw = size * 0.2f;
    const Contour tower{
        {x - bw, water - size * 0.2f}, {x + bw, water - size * 0.2f}, {x + tw, top}, {x - tw, top}};
    cv.Sew({tower}, Plain(rng, c::white), f);
    // The painted bands belong to the tower's wall, so they cast no shadow and carry no stitched
    // seam of their own.
    Finish band = f;
    band.shadow = 0;
    band.stitchInset = 0;
    for (int k = 0; k < 3; ++k)
    {
        // Bands and gaps are equally tall. At size 100 the bands cover 43 to 66, 89 to 112 and 135
        // to 158 above the water, which stays inside the tower's 20 to 160.
        const float y0 = water - size * 0.2f - (k * 2 + 1) * size * 0.23f, y1 = y0 - size * 0.23f;
        // Gives the tower's half width at height y, running straight from bw at the foot to tw at
        // the top, so the bands follow the taper. Halfway up it is 0.25 of size.
        auto half = [&](float y)
        { return bw + (tw - bw) * (water - size * 0.2f - y) / (water - size * 0.2f - top); };
        cv.Sew({{{x - half(y0), y0}, {x + half(y0), y0}, {x + half(y1), y1}, {x - half(y1), y1}}},
               Cloth(rng, c::brick, Tint(c::brick, 0.85f), Print::Gingham, 6 * u), band);
    }
    Finish beam;
    beam.puff = 0;
    beam.shadow = 0;
    // The beam goes on before the lamp room, which then covers the point where it starts.
    cv.Sew(
        {Tri(x, top - size * 0.15f, x - size * 2.6f, top - size * 0.5f, x - size * 2.6f, top + size * 0.1f)},
        Plain(rng, Lerp(c::butter, c::white, 0.4f)), beam);
    cv.Sew({Rect(x - tw * 1.1f, top - size * 0.3f, tw * 2.2f, size * 0.3f)}, Plain(rng, c::butter), f);
    cv.Sew({Tri(x - tw * 1.4f, top - size * 0.3f, x + tw * 1.4f, top - size * 0.3f, x, top - size * 0.55f)},
           Plain(rng, c::navy), f);
}
} // namespace

// One season number picks the sky, the hill cloths, the colour of the sun and one of the tree
// colours. Sizes are set for a height of 540, so a picture 480 high has u of about 0.89.
Image SewnLandscape(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const int season = rng.Int(0, 3);
    // This table and the one for the hills are read with the same index, so a new season needs a
    // row in both and a wider draw.
    const std::vector<Col> skies[4] = {{c::sky, Tint(c::sky, 1.2f), Tint(c::sky, 1.4f)},
                                       {Tint(c::denim, 1.3f), c::sky, Tint(c::sky, 1.3f), c::cream},
                                       {Tint(c::sky, 1.15f), c::cream, c::peach},
                                       {c::lilac, c::rose, c::peach, c::butter}};
    const std::vector<Col> greens[4] = {{c::sage, c::moss, c::forest, Tint(c::sage, 1.2f)},
                                        {c::moss, c::forest, c::sage, c::mustard},
                                        {c::mustard, c::terracotta, c::moss, c::brown},
                                        {c::plum, c::moss, c::forest, c::teal}};
    Canvas cv(w, h, c::sky);
    // The place is fixed before the sky is sewn, because the sky takes it as its centre and the
    // sun must then land on the same point.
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
        // Runs from 0 for the farthest hill to 1 for the nearest; there are at least three layers,
        // so the divisor is not zero. With three, the hills rest at 0.5, 0.64 and 0.78 of the
        // height.
        const float t = float(k) / float(layers - 1);
        // The braces draw the four random values from left to right, so their order is fixed. The
        // height of the waves shrinks from 0.09 to 0.06 of the picture as the hills come nearer.
        Hill hill{H * (0.5f + 0.28f * t), H * (0.09f - 0.03f * t), rng.Range(0.6f, 1.6f),
                  rng.Range(2, 4),        rng.Range(0, 6.28f),     rng.Range(0, 6.28f)};
        // The tint factor drops by 0.12 a layer, from 1.15 at the back to 0.79 on a fourth hill,
        // which sets neighbouring hills apart.
        const Col ground = Tint(g[size_t(k) % g.size()], 1.15f - 0.12f * k);
        Fabric cloth = AnyPrint(rng, ground, Tint(ground, k % 2 ? 1.25f : 0.8f), u);
        // The second test runs only for the second hill, so the other layers spend no draw on it.
        if (k == 1 && rng.Unit() < 0.6f)
            cloth = Cloth(rng, ground, Tint(ground, 0.82f), Print::Stripes, 12 * u, rng.Range(-0.5f, 0.5f));
        Finish f = Applique(u);
        f.stitchInset = 5 * u;
        f.quilt = rng.Unit() < 0.5f ? 4 : 0;
        f.quiltGap = 20 * u;
        f.quiltThread = Tint(ground, 1.3f);
        // The cloth hangs from the hill's line down past the bottom edge and 30 pixels past the
        // sides, so nearer hills overlap it without leaving gaps.
        cv.Sew({Band(-30, W + 30, H + 30, [&](float x) { return hill(x, W); })}, cloth, f);
        // The house stands on the last hill but one, and the nearest hill, sewn afterwards, covers
        // whatever reaches below its line.
        if (k == layers - 2 && rng.Unit() < 0.6f)
        {
            const float x = rng.Range(0.2f, 0.8f) * W;
            House(cv, rng, x, hill(x, W) + 10 * u, rng.Range(70, 100) * u, u,
                  {c::cream, c::butter, c::rose, c::white});
        }
        // Trees skip the farthest and the nearest hill: with three layers only the middle one gets
        // them, with four the middle two. The size factor grows with nearness and is 0.85 at t =
        // 0.5.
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
    // The binding comes last so that it covers the ends of all the layers at the picture's edge.
    Bind(cv, BindingCloth(rng, g, u), u);
    return cv.ToImage();
}

// The night picks either a village or a wood for its far hill, and either a round moon or a partly
// lit one. The sky is sewn here band by band, each quilted around the moon.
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
            // The bands start at even steps but each one reaches the bottom, so the next covers
            // its lower part and the wavy edges leave no gap. With the horizon at 350 the tops lie
            // at 0, 70, 140, 210 and 280; the first is pulled up to -30 to cover the top edge.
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
        // Stars too near the moon are dropped, not drawn again, so fewer may appear than were
        // chosen. For the smallest moon the centres stay 72 u away; with a star of 20 u that still
        // leaves 12 u of sky beside the moon's 40 u.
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
        // The second hill rests 0.12 of the height lower and is flatter. It is sewn after the
        // village or wood on the first, so it can overlap their feet.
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
            // The row of houses ends early once x passes 95% of the width, so the chosen number is
            // only an upper limit.
            for (int n = 0; n < houses && x < W * 0.95f; ++n)
            {
                const float size = rng.Range(50, 80) * u;
                Finish hf = Applique(u);
                hf.thread = Tint(c::lilac, 0.9f);
                // The foot is set 0.3 of size below the hill's line at the middle of the house, so
                // that a slope does not leave sky under the lower corner.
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
                    // The window's left edge lies between -0.3 and 0.2 of size from the middle.
                    // With its width of 0.16 it reaches 0.36 at most, inside the wall's half width
                    // of 0.5.
                    const float wx = x + rng.Range(-0.3f, 0.2f) * size, wy = gnd - bh * rng.Range(0.4f, 0.8f);
                    cv.Sew({Rect(wx, wy, size * 0.16f, size * 0.2f)}, Plain(rng, c::butter), lit);
                }
                // The step is at least 1.3 times this house's size, so walls do not overlap: a
                // house of 50 followed by one of 80 moves on 65, just the 25 and 40 of their half
                // widths.
                x += size * rng.Range(1.3f, 2.2f);
            }
        }
    }
    // Applied before the binding, which therefore keeps its full colour.
    cv.Vignette({W / 2, H * 0.35f}, 0.25f);
    Bind(cv, BindingCloth(rng, {c::plum, c::navy, c::gold, c::teal}, u), u);
    return cv.ToImage();
}

// Dawn changes the sky's colours, its quilting and the sun's cloth, and leaves the clouds out. The
// sea is then built from five to seven wave bands, with the lighthouse and boat sewn between them.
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
    // The boat's band exists in each picture because there are at least five. A lighthouse band of
    // -1 matches no k, which leaves the lighthouse out.
    const int boatBand = rng.Int(1, 2), lightBand = rng.Unit() < 0.5f ? 0 : -1;
    const float lightX = rng.Unit() < 0.5f ? W * 0.85f : W * 0.15f;
    for (int k = 0; k < bands; ++k)
    {
        const float t = float(k) / float(bands);
        // The factor 0.9 keeps the last band from being squeezed at the bottom. With five bands
        // the tops lie at 0, 18, 36, 54 and 72% of the way from the horizon down.
        const float top = horizon + (H - horizon) * (t * 0.9f);
        // Waves get longer and taller towards the viewer, which gives the flat bands some depth.
        const float lambda = (40 + 50 * t) * u, amp = (5 + 10 * t) * u, ph = rng.Range(0, 100);
        const bool scallop = rng.Unit() < 0.5f;
        const Contour band = Band(
            -30, W + 30, H + 30,
            [&](float x)
            {
                // Both forms rise between 0 and amp above top. The scallop makes arches one lambda
                // wide that meet in points, while the smooth wave needs two lambda from crest to
                // crest.
                const float s = std::sin((x + ph) * kPi / lambda);
                return top - amp * (scallop ? std::fabs(s) : 0.5f + 0.5f * s);
            },
            2);
        // The colour is the band's own or the next in the list, and the remainder wraps the end:
        // band 6 takes entry 0 or 1.
        const Col b = blues[size_t(k + rng.Int(0, 1)) % blues.size()];
        Fabric cloth = AnyPrint(rng, Tint(b, 0.95f + 0.05f * k), Tint(b, 1.35f), u);
        if (rng.Unit() < 0.3f)
            cloth = Cloth(rng, b, Tint(b, 1.35f), Print::Scales, 18 * u);
        Finish f = Applique(u);
        f.stitchInset = 4 * u;
        f.thread = c::white;
        cv.Sew({band}, cloth, f);
        // Sewn straight after its own band, so the nearer waves cover what hangs below their
        // edges.
        if (k == lightBand)
            Lighthouse(cv, rng, lightX, top + 10 * u, rng.Range(90, 120) * u, u);
        if (k == boatBand)
            Boat(cv, rng, rng.Range(0.3f, 0.7f) * W, top + 14 * u, rng.Range(90, 130) * u, u);
    }
    for (int n = rng.Int(2, 5); n > 0; --n)
    {
        const Pt p{rng.Range(0.1f, 0.9f) * W, rng.Range(0.15f, 0.8f) * horizon};
        const float s = rng.Range(8, 14) * u;
        // Each bird is two bent runs of stitches that meet at p, with the bends 0.6 s and the tips
        // 0.4 s above it.
        cv.Stitch({{p.x - s, p.y - s * 0.4f}, {p.x - s * 0.5f, p.y - s * 0.6f}, {p.x, p.y}}, c::charcoal,
                  3 * u, 0.6f * u, 2 * u);
        cv.Stitch({{p.x, p.y}, {p.x + s * 0.5f, p.y - s * 0.6f}, {p.x + s, p.y - s * 0.4f}}, c::charcoal,
                  3 * u, 0.6f * u, 2 * u);
    }
    Bind(cv, BindingCloth(rng, {c::navy, c::brick, c::teal, c::mustard}, u), u);
    return cv.ToImage();
}
} // namespace datagen::sewn
