/*
 * Builds two pictures out of cloth shapes, a flower garden and a table with objects on it. Each
 * picture function starts a Canvas, sews shapes from back to front, binds the edges and converts
 * the result to an Image, while the helpers sew one flower, butterfly or fruit onto the canvas
 * they are given. Later shapes lie over earlier ones, so the order of the Sew calls decides what
 * hides what. Sizes scale with u, the picture height over 540, apart from some margins in plain
 * pixels. One Rng runs through everything, so adding or moving a draw changes the choices after
 * it.
 */
#include "LevelPictureKit.h"

#include <algorithm>
#include <cmath>

// Gardens and still lifes: flowers, butterflies, vessels and fruit.
namespace datagen::sewn
{
namespace
{
// Sews from back to front: stem, leaves, petals, then the round centre. head is the middle of the
// bloom and ground the y where the stem ends, so ground has to be larger than head.y. size sets
// the bloom radius, the leaves and the bend, while u scales the cloth print and the finish.
void Flower(Canvas& cv, Rng& rng, Pt head, float ground, float size, float u, const std::vector<Col>& scheme)
{
    Finish f = Applique(u);
    f.puff = 5 * u;
    const float bend = rng.Range(-0.25f, 0.25f) * size;
    Contour stem;
    for (int i = 0; i <= 12; ++i)
    {
        const float t = float(i) / 12;
        // The sine is 0 at t = 0 and t = 1, so the stem starts at the head and ends straight below
        // it. Halfway down it is bent by the full amount, at most a quarter of size to either
        // side.
        stem.push_back({head.x + bend * std::sin(kPi * t), head.y + (ground - head.y) * t});
    }
    const Fabric green = Cloth(rng, c::moss, Tint(c::moss, 0.8f), Print::Stripes, 6 * u, kPi / 2);
    cv.Sew({Ribbon(stem, std::max(3.0f, 7 * u))}, green, f);
    // Counts down from one or two leaves. An odd k puts the leaf on the right, so a single leaf is
    // on the right and a pair gets one on each side.
    for (int k = rng.Int(1, 2); k > 0; --k)
    {
        const float t = rng.Range(0.35f, 0.8f), side = (k & 1) ? 1.0f : -1.0f;
        // The same curve as the stem, evaluated at the leaf's own t, so the leaf grows from the
        // stem however far it bends. Change both formulas together.
        const Pt base{head.x + bend * std::sin(kPi * t), head.y + (ground - head.y) * t};
        cv.Sew({Leaf(base, {base.x + side * size * 0.55f, base.y - size * 0.25f}, size * 0.28f)},
               AnyPrint(rng, c::forest, c::sage, u), f);
    }
    const Col petal = Pick(rng, scheme);
    const Fabric petals = AnyPrint(rng, petal, Tint(petal, 1.35f), u);
    const float r = size * 0.42f;
    switch (rng.Int(0, 3))
    {
    case 0: // daisy
        // The absolute cosine peaks eight times in a full turn, which gives eight petals. The
        // radius factor swings between 0.55 and 1.
        cv.Sew({Polar(head.x, head.y, r, 120,
                      [](float a) { return 0.55f + 0.45f * std::fabs(std::cos(4 * a)); })},
               petals, f);
        break;
    case 1: // tulip
    {
        Contour cup;
        for (int i = 0; i <= 20; ++i)
        {
            const float t = float(i) / 20, x = head.x - r + 2 * r * t;
            // The sine is zero at t = 0, 1/3, 2/3 and 1, so the upper edge has three tips. It
            // rises from 0.6 r above the head at the notches to 1.15 r at the tips.
            const float notch = std::fabs(std::sin(t * 3 * kPi));
            cup.push_back({x, head.y - r * 0.6f - r * 0.55f * notch});
        }
        for (int i = 20; i >= 0; --i)
        {
            const float a = kPi * i / 20;
            cup.push_back({head.x + r * std::cos(a), head.y - r * 0.6f + r * 1.3f * std::sin(a)});
        }
        cv.Sew({cup}, petals, f);
        break;
    }
    case 2: // round rose
        cv.Sew({Polar(head.x, head.y, r, 90, [](float a) { return 0.9f + 0.1f * std::cos(5 * a); })}, petals,
               f);
        // The same five-lobed shape at 0.6 of the radius. The added 1 shifts its lobes by a fifth
        // of a radian, so they don't line up with those of the outer layer.
        cv.Sew(
            {Polar(head.x, head.y, r * 0.6f, 60, [](float a) { return 0.9f + 0.1f * std::cos(5 * a + 1); })},
            AnyPrint(rng, Tint(petal, 0.8f), petal, u), f);
        break;
    default: // sunflower
        cv.Sew({Star(head.x, head.y, r * 1.1f, r * 0.7f, 14, rng.Range(0, 1))},
               Cloth(rng, c::mustard, c::butter, Print::Stripes, 6 * u), f);
        break;
    }
    // Shared by all four blooms and sewn last, so it lies on top of the petals.
    cv.Sew({Circle(head.x, head.y, r * 0.28f)}, Cloth(rng, c::brown, c::butter, Print::Dots, 5 * u), f);
}

// Each wing is an ellipse placed upright beside the body and then turned about at. Because wings
// and body share that pivot and the same tilt, the whole insect leans as one. The body comes last
// and covers the place where the wings meet.
void Butterfly(Canvas& cv, Rng& rng, Pt at, float size, float u)
{
    Finish f = Applique(u);
    f.puff = 4 * u;
    f.stitchInset = 3 * u;
    const Col wing = Pick(rng, {c::lilac, c::coral, c::sky, c::butter, c::rose});
    const Fabric cloth = AnyPrint(rng, wing, Tint(wing, 0.75f), u);
    const float tilt = rng.Range(-0.4f, 0.4f);
    for (int side = -1; side <= 1; side += 2)
    {
        // The extra turn changes sign with side, which keeps left and right mirrored around the
        // tilt. The upper pair turns by 0.5 one way and the lower pair by 0.4 the other way.
        cv.Sew({Turned(Ellipse(at.x + side * size * 0.5f, at.y - size * 0.3f, size * 0.5f, size * 0.38f), at,
                       tilt + side * 0.5f)},
               cloth, f);
        cv.Sew({Turned(Ellipse(at.x + side * size * 0.38f, at.y + size * 0.3f, size * 0.34f, size * 0.26f),
                       at, tilt - side * 0.4f)},
               cloth, f);
    }
    cv.Sew({Turned(Ellipse(at.x, at.y, size * 0.1f, size * 0.5f), at, tilt)}, Plain(rng, c::charcoal), f);
}

// A turned vessel: its half width along its height.
template <class F> Contour Lathe(float cx, float bottom, float height, F half)
{
    // Walks up the right side and back down the left, so the 62 points form one closed outline,
    // symmetric about cx. half receives t from 0 at the bottom to 1 at the top and returns a
    // distance in pixels. It is called twice for each height, so it must give the same answer both
    // times.
    Contour c;
    for (int i = 0; i <= 30; ++i)
    {
        const float t = float(i) / 30;
        c.push_back({cx + half(t), bottom - height * t});
    }
    for (int i = 30; i >= 0; --i)
    {
        const float t = float(i) / 30;
        c.push_back({cx - half(t), bottom - height * t});
    }
    return c;
}

void Fruit(Canvas& cv, Rng& rng, Pt at, float r, float u)
{
    Finish f = Applique(u);
    f.puff = 6 * u;
    f.stitchInset = 3.5f * u;
    switch (rng.Int(0, 3))
    {
    case 0: // apple
    {
        const Col skin = Pick(rng, {c::brick, c::coral, c::sage, c::mustard});
        // The eighth power makes a narrow dent where sin(a) is -1: the factor falls to 1 - 0.24 =
        // 0.76 there, but is already about 0.985 at 45 degrees to either side. The max leaves the
        // half with positive sine perfectly round, since an even power would otherwise dent that
        // side too.
        cv.Sew(
            {Polar(at.x, at.y, r, 72,
                   [](float a) { return 1.0f - 0.12f * std::pow(std::max(0.0f, -std::sin(a)), 8.0f) * 2; })},
            AnyPrint(rng, skin, Tint(skin, 1.3f), u), f);
        cv.Thread({at.x, at.y - r * 0.8f}, {at.x + r * 0.1f, at.y - r * 1.2f}, 3 * u, c::brown, 1);
        cv.Sew({Leaf({at.x + r * 0.08f, at.y - r * 1.05f}, {at.x + r * 0.6f, at.y - r * 1.3f}, r * 0.3f)},
               Plain(rng, c::moss), f);
        break;
    }
    case 1: // pear
    {
        const Col skin = Pick(rng, {c::butter, c::sage, c::mustard});
        cv.Sew({Lathe(at.x, at.y + r, r * 2.3f,
                      [&](float t) {
                          // The sine swells the lower part and the last factor tapers the top.
                          // Half the width is about 0.46 r at the bottom, 0.73 r at a third of the
                          // height and 0.37 r at the top. The min holds the sine's argument steady
                          // from t = 0.74 on.
                          return r * (0.95f * std::sin(kPi * std::min(t * 1.35f, 1.0f) * 0.5f + 0.5f) *
                                      (1.0f - 0.55f * t));
                      })},
               AnyPrint(rng, skin, Tint(skin, 0.8f), u), f);
        cv.Thread({at.x, at.y - r * 1.2f}, {at.x - r * 0.1f, at.y - r * 1.55f}, 3 * u, c::brown, 1);
        break;
    }
    case 2: // orange
        cv.Sew({Circle(at.x, at.y, r * 0.9f)},
               Cloth(rng, c::terracotta, Tint(c::mustard, 1.1f), Print::Dots, 6 * u), f);
        break;
    default: // grapes
    {
        const Col berry = Pick(rng, {c::plum, c::lilac, c::sage});
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - row; ++i)
            {
                // Rows hold 4, 3, 2 and 1 berries. Subtracting half of (3 - row) centres each row
                // on at.x, so the first runs from -0.75 r to 0.75 r. Berries are 0.5 r apart but
                // 0.56 r wide, so neighbours overlap and leave no gaps in the bunch.
                const float gx = at.x + (i - (3 - row) * 0.5f) * r * 0.5f,
                            gy = at.y - r * 0.6f + row * r * 0.45f;
                cv.Sew({Circle(gx, gy, r * 0.28f)}, AnyPrint(rng, berry, Tint(berry, 1.3f), u), f);
            }
        break;
    }
    }
}
} // namespace

// Layers the scene from the far side to the near side: backdrop, perhaps a sun and a fence, two
// rows of flowers, grass, butterflies and the binding. ground is the line that ties fence, flowers
// and grass together.
Image SewnGarden(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    Canvas cv(w, h, c::cream);
    const Col back = Pick(rng, {c::cream, Tint(c::sky, 1.3f), Tint(c::sage, 1.5f), c::linen});
    Finish bg = Ground(u, 2, 22);
    bg.quiltThread = Tint(back, 1.2f);
    // Reaches 20 pixels past the picture on every side, so the edges of this patch fall outside
    // the visible area.
    cv.Sew({Rect(-20, -20, W + 40, H + 40)}, Cloth(rng, back, Tint(back, 0.9f), Print::Ditsy, 20 * u), bg);
    if (rng.Unit() < 0.6f)
    {
        const Pt sun{rng.Unit() < 0.5f ? W * 0.12f : W * 0.88f, H * 0.16f};
        Sun(cv, rng, sun, 40 * u, u, c::mustard);
    }
    const float ground = H * rng.Range(0.74f, 0.82f);
    if (rng.Unit() < 0.65f)
    {
        Finish f = Applique(u);
        f.puff = 4 * u;
        const float top = ground - H * rng.Range(0.22f, 0.3f), plank = 30 * u;
        const Fabric wood = Cloth(rng, c::white, Tint(c::linen, 0.95f), Print::Stripes, 5 * u, kPi / 2);
        // Both rails are sewn before the pickets, so the pickets stand in front of them.
        cv.Sew({Rect(-10, top + 25 * u, W + 20, 14 * u)}, wood, f);
        cv.Sew({Rect(-10, ground - 40 * u, W + 20, 14 * u)}, wood, f);
        // Pickets are 30 u wide and start every 46.5 u, which leaves gaps of 16.5 u. Their feet
        // end 10 u below ground, and the grass edge never dips more than 6 u below it, so the
        // grass hides them.
        for (float x = 10 * u; x < W; x += plank * 1.55f)
            cv.Sew({{{x, ground + 10 * u},
                     {x, top + 12 * u},
                     {x + plank / 2, top},
                     {x + plank, top + 12 * u},
                     {x + plank, ground + 10 * u}}},
                   wood, f);
    }
    // Two rows of flowers, the far ones smaller, so the whole bed is in bloom.
    for (int row = 0; row < 2; ++row)
    {
        const int flowers = row == 0 ? rng.Int(5, 7) : rng.Int(6, 8);
        for (int i = 0; i < flowers; ++i)
        {
            // Each flower has its own slot and stays between 0.2 and 0.8 of it, so the spacing
            // looks loose but no stretch of the bed stays empty. With W = 960 and 5 flowers, the
            // first lands between x = 38 and x = 154.
            const float x = W * (i + 0.5f + rng.Range(-0.3f, 0.3f)) / flowers;
            const float size = (row == 0 ? rng.Range(70, 100) : rng.Range(95, 140)) * u;
            // The lift is a multiple of the flower's size. Far heads end up 140 to 300 u above
            // ground and near ones about 85 to 266 u, so the rows overlap without matching.
            const float lift = row == 0 ? rng.Range(2.0f, 3.0f) : rng.Range(0.9f, 1.9f);
            // The stem runs 20 u below ground, deeper than the lowest dip of the grass edge, so
            // its cut end is covered when the grass is sewn.
            Flower(cv, rng, {x, ground - size * lift}, ground + 20 * u, size, u, scheme);
        }
    }
    Finish grass = Applique(u);
    grass.stitchInset = 5 * u;
    const float ph = rng.Range(0, 6);
    // The upper edge waves 6 u up and down. The 14 radians across the width make a little over two
    // waves, and ph slides them sideways.
    cv.Sew(
        {Band(-30, W + 30, H + 30, [&](float x) { return ground + 6 * u * std::sin(x / W * 14 + ph); })},
        Cloth(rng, c::moss, Tint(c::moss, 1.25f), rng.Unit() < 0.5f ? Print::Gingham : Print::Ditsy, 14 * u),
        grass);
    for (int n = rng.Int(2, 3); n > 0; --n)
        Butterfly(cv, rng, {rng.Range(0.15f, 0.85f) * W, rng.Range(0.08f, 0.28f) * H}, rng.Range(30, 44) * u,
                  u);
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}

// Sews the wall, the table top, the hanging front of the cloth, then the objects and the binding.
// table is the y of the table's back edge, from which the objects take their position.
Image SewnStillLife(int w, int h, Rng& rng)
{
    const float u = float(h) / 540.0f, W = float(w), H = float(h);
    const std::vector<Col>& scheme = Pick(rng, Schemes());
    Canvas cv(w, h, c::cream);
    const float table = H * rng.Range(0.6f, 0.68f);
    const Col wall =
        Pick(rng, {c::cream, c::linen, Tint(c::sage, 1.4f), Tint(c::rose, 1.4f), Tint(c::sky, 1.3f)});
    Finish wf = Ground(u, 4, 26);
    wf.quiltThread = Tint(wall, 1.2f);
    // The wall runs 20 pixels below the table line. The tablecloth is sewn over that overlap, so
    // no seam can open between the two.
    cv.Sew({Rect(-20, -20, W + 40, table + 40)},
           Cloth(rng, wall, Tint(wall, 0.85f), rng.Unit() < 0.5f ? Print::Stripes : Print::Ditsy, 26 * u,
                 rng.Unit() < 0.5f ? kPi / 2 : 0),
           wf);
    const Col clothColour = Pick(rng, {c::brick, c::denim, c::teal, c::moss, c::rose});
    Finish tf = Applique(u);
    tf.stitchInset = 6 * u;
    const Fabric tableCloth =
        Cloth(rng, c::white, clothColour, rng.Unit() < 0.6f ? Print::Gingham : Print::Plaid, 20 * u);
    const float scallop = 40 * u;
    cv.Sew({Band(-30, W + 30, H + 30, [&](float) { return table; })}, tableCloth, tf);
    // The front drape with a scalloped hem.
    Contour drape{{-30, table + 40 * u}};
    for (float x = -30; x <= W + 30; x += 2)
        drape.push_back({x, H * 0.86f + 14 * u * std::fabs(std::sin(x * kPi / scallop))});
    drape.push_back({W + 30, table + 40 * u});
    Finish df = tf;
    df.shadow = 0.45f;
    df.shadowOffset = 6 * u;
    cv.Sew({drape}, tableCloth, df);

    // Two or three things on the table, left to right.
    const int things = rng.Int(2, 3);
    std::vector<int> order{0, 1, 2, 3};
    // A Fisher-Yates shuffle. Only the first few entries are used below, so the objects vary but
    // no kind appears twice.
    for (int i = 3; i > 0; --i)
        std::swap(order[size_t(i)], order[size_t(rng.Int(0, i))]);
    for (int i = 0; i < things; ++i)
    {
        // Spreads the objects evenly from 0.24 to 0.76 of the width, with a small shift: two stand
        // at 0.24 and 0.76, three at 0.24, 0.50 and 0.76. The division needs at least two things.
        const float x = W * (0.24f + 0.52f * float(i) / float(things - 1)) + rng.Range(-0.03f, 0.03f) * W;
        const float base = table + rng.Range(20, 40) * u;
        Finish f = Applique(u);
        switch (order[size_t(i)])
        {
        case 0: // vase of flowers
        {
            const float vh = rng.Range(190, 240) * u, vw = vh * rng.Range(0.28f, 0.36f);
            const int stems = rng.Int(3, 5);
            for (int k = 0; k < stems; ++k)
            {
                // Subtracting half of (stems - 1) centres the bunch on the vase: four stems get
                // the offsets -1.5, -0.5, 0.5 and 1.5 before scaling.
                const float fx = x + (float(k) - float(stems - 1) / 2) * vw * 0.95f + rng.Range(-8, 8) * u;
                Flower(cv, rng, {fx, base - vh - rng.Range(30, 100) * u}, base - vh * 0.6f,
                       rng.Range(80, 110) * u, u, scheme);
            }
            const Col glaze = Pick(rng, scheme);
            cv.Sew({Lathe(x, base, vh,
                          [&](float t) {
                              // Half the width grows from 0.55 vw at the foot to vw at t = 0.4 and
                              // returns to 0.55 vw at t = 0.8. The min stops the sine there,
                              // before it turns negative. Above t = 0.85 the neck steps in to
                              // about 0.41 vw.
                              return vw * (0.55f + 0.45f * std::sin(kPi * std::min(t * 1.25f, 1.0f))) *
                                     (t > 0.85f ? 0.75f : 1.0f);
                          })},
                   AnyPrint(rng, glaze, Tint(glaze, 1.35f), u), f);
            break;
        }
        case 1: // bowl of fruit
        {
            const float bw = rng.Range(180, 230) * u;
            for (int k = 0; k < 3; ++k)
                Fruit(cv, rng, {x + (k - 1) * bw * 0.42f, base - bw * 0.42f - (k == 1 ? bw * 0.12f : 0.0f)},
                      bw * 0.22f, u);
            Contour bowl;
            for (int k = 0; k <= 30; ++k)
            {
                const float a = kPi * k / 30;
                // Half an ellipse from the right rim through the lowest point at base to the left
                // rim. Closing the outline draws the straight rim.
                bowl.push_back({x + bw * 0.55f * std::cos(a), base - bw * 0.36f + bw * 0.36f * std::sin(a)});
            }
            const Col glaze = Pick(rng, scheme);
            cv.Sew({bowl}, AnyPrint(rng, glaze, c::white, u), f);
            break;
        }
        case 2: // teapot
        {
            const float r = rng.Range(80, 100) * u;
            const Col glaze = Pick(rng, scheme);
            const Fabric cloth = AnyPrint(rng, glaze, Tint(glaze, 1.4f), u);
            const Pt body{x, base - r * 0.95f};
            Contour spout{{body.x + r * 0.7f, body.y + r * 0.2f},
                          {body.x + r * 1.5f, body.y - r * 0.6f},
                          {body.x + r * 1.62f, body.y - r * 0.55f},
                          {body.x + r * 0.85f, body.y + r * 0.45f}};
            // The spout and handle go on before the body, which covers their inner ends and makes
            // them look attached. The lid and its knob follow on top.
            cv.Sew({spout}, cloth, f);
            cv.Sew({Ellipse(body.x - r * 0.95f, body.y, r * 0.45f, r * 0.5f),
                    Ellipse(body.x - r * 0.95f, body.y, r * 0.28f, r * 0.32f)},
                   cloth, f);
            cv.Sew({Ellipse(body.x, body.y, r, r * 0.9f)}, cloth, f);
            cv.Sew({Ellipse(body.x, body.y - r * 0.88f, r * 0.45f, r * 0.14f)}, Plain(rng, Tint(glaze, 0.8f)),
                   f);
            cv.Sew({Circle(body.x, body.y - r * 1.05f, r * 0.12f)}, Plain(rng, Tint(glaze, 0.8f)), f);
            break;
        }
        default: // cups
        {
            const float cw = rng.Range(55, 70) * u;
            for (int k = 0; k < 2; ++k)
            {
                // The cups stand 2.4 cw apart and each saucer is 2.1 cw wide, so the saucers don't
                // touch. The second cup sits 4 u higher.
                const float cx = x + (k - 0.5f) * cw * 2.4f, cb = base - k * 4 * u;
                const Col glaze = Pick(rng, scheme);
                const Fabric cloth = AnyPrint(rng, glaze, c::white, u);
                cv.Sew({Ellipse(cx + cw * 0.75f, cb - cw * 0.55f, cw * 0.3f, cw * 0.32f),
                        Ellipse(cx + cw * 0.75f, cb - cw * 0.55f, cw * 0.17f, cw * 0.19f)},
                       cloth, f);
                cv.Sew(
                    {Lathe(cx, cb, cw * 1.1f, [&](float t) { return cw * (0.55f + 0.25f * std::sqrt(t)); })},
                    cloth, f);
                // The saucer is sewn after its cup, so it overlaps the cup's foot.
                cv.Sew({Ellipse(cx, cb + 2 * u, cw * 1.05f, cw * 0.18f)}, Plain(rng, Tint(glaze, 1.3f)), f);
            }
            break;
        }
        }
    }
    Bind(cv, BindingCloth(rng, scheme, u), u);
    return cv.ToImage();
}
} // namespace datagen::sewn
