/*
 * Draws clipped quads on a real OpenGL device and compares the pixels read back, because a mask's
 * effect cannot be seen in recorded calls. A mask is built by Begin, one or more AddRect calls and
 * End, and then cuts the quads drawn after it until it is replaced. Pixels are examined only after
 * EndFrame. Without an OpenGL device the tests go to QOR_SKIP_OR_FAIL.
 */
#include "support/RenderHarness.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <algorithm>

using qortest::RenderHarness;

// Follows a nested mask: keep the outer rectangles, set others, then hand the kept list to
// Restore. Restoring an empty list must switch clipping off, not cut everything away.
TEST(CStencilClip, SavedRectanglesComeBackAndNoneTurnsClippingOff)
{
    RenderHarness h(true, 512, 384);
    if (!h.Ready())
        QOR_SKIP_OR_FAIL("no OpenGL device");
    h.render.BeginFrame();
    h.stencil.Begin();
    QOR::Transform right;
    right.position = QOR::Vector(150, 0);
    h.stencil.AddRect(QOR::Transform(), 100, 50);
    h.stencil.AddRect(right, 40, 40);
    h.stencil.End();
    // Has to be a copy, since the next Begin starts a new list.
    const std::vector<QOR::CStencilClip::Rect> saved = h.stencil.GetRects();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].x, 150.0f);
    EXPECT_EQ(saved[1].width, 40.0f);

    // A widget's own mask, then the saved one back.
    h.stencil.Begin();
    h.stencil.AddRect(QOR::Transform(), 10, 10);
    h.stencil.End();
    // Begin replaces the earlier mask and does not add to it, so there is 1 rectangle here and not
    // 3. Restore likewise brings the count back to 2.
    EXPECT_EQ(h.stencil.GetRects().size(), 1u);
    h.stencil.Restore(saved);
    EXPECT_EQ(h.stencil.GetRects().size(), 2u);
    // Spans x -200 to 200, across both rectangles (-50 to 50 and 130 to 170) and the gap between
    // them, so one quad shows what is kept and what is cut.
    h.DrawQuad(nullptr, 0, 0, 400, 20, 0xFF00FF00);
    h.stencil.Restore({});
    EXPECT_TRUE(h.stencil.GetRects().empty());
    h.DrawQuad(nullptr, 0, 100, 400, 20, 0xFFFF0000);
    h.EndFrame();

    struct Probe
    {
        const char* what;
        float x, y;
        uint32_t pixel;
    };
    // The last probe, at x 190, y 100, lies outside both saved rectangles but inside the red quad,
    // so it is red only if clipping is really off.
    const std::vector<Probe> probes = {
        {"inside the first saved rectangle", 40, 0, 0xFF00FF00},
        {"inside the second", 160, 0, 0xFF00FF00},
        {"between them", 100, 0, 0xFF000000},
        {"after Restore of none nothing is cut", 190, 100, 0xFFFF0000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.PixelAt(p.x, p.y), p.pixel) << p.what;
}

// One rectangle clips with the scissor, several with the stencil: both must
// keep the same pixels, also for edges between pixel centres. An extra
// rectangle outside the window sends the same mask down the stencil path.
TEST(CStencilClip, ScissorKeepsThePixelsTheStencilMaskKeeps)
{
    RenderHarness h(true, 512, 384);
    if (!h.Ready())
        QOR_SKIP_OR_FAIL("no OpenGL device");
    struct Case
    {
        float x, y, w, h;
    };
    // Fractional positions and sizes put edges between pixel centres, where rounding could differ.
    // The 0.4 x 0.6 rectangle is smaller than one unit and may keep hardly anything, but both ways
    // must agree on it.
    const Case cases[] = {{0, 0, 100, 50},     {10.25f, 3.75f, 33.5f, 20.5f},
                          {0.5f, 0.5f, 11, 7}, {-7.5f, 12.5f, 40.25f, 9.75f},
                          {250, 180, 30, 40},  {3, 4, 0.4f, 0.6f},
                          {1, 1, 4, 4},        {-3, 5, 8, 12}};
    auto draw = [&](const Case& c, bool viaStencil)
    {
        h.render.BeginFrame();
        h.stencil.Begin();
        QOR::Transform at;
        at.position = QOR::Vector(c.x, c.y);
        h.stencil.AddRect(at, c.w, c.h);
        if (viaStencil)
        {
            QOR::Transform away;
            away.position = QOR::Vector(5000, 5000);
            h.stencil.AddRect(away, 10, 10);
        }
        h.stencil.End();
        h.DrawQuad(nullptr, 0, 0, 600, 500, 0xFF20C040);
        h.EndFrame();
        // Returns a copy of the pixels, because the second run of the same case draws over them.
        return h.pixels;
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> scissor = draw(c, false);
        std::vector<uint32_t> stencil = draw(c, true);
        ASSERT_EQ(scissor.size(), stencil.size());
        // Counted only for the failure message; the test itself compares the images pixel by
        // pixel.
        size_t kept = size_t(std::count(stencil.begin(), stencil.end(), 0xFF20C040u));
        EXPECT_TRUE(scissor == stencil)
            << c.x << "," << c.y << " " << c.w << "x" << c.h << ": stencil keeps " << kept
            << " pixels, scissor " << std::count(scissor.begin(), scissor.end(), 0xFF20C040u);
    }
}
