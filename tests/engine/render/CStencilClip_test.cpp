#include "support/RenderHarness.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

using qortest::RenderHarness;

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
    const std::vector<QOR::CStencilClip::Rect> saved = h.stencil.GetRects();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].x, 150.0f);
    EXPECT_EQ(saved[1].width, 40.0f);

    // A widget's own mask, then the saved one back.
    h.stencil.Begin();
    h.stencil.AddRect(QOR::Transform(), 10, 10);
    h.stencil.End();
    EXPECT_EQ(h.stencil.GetRects().size(), 1u);
    h.stencil.Restore(saved);
    EXPECT_EQ(h.stencil.GetRects().size(), 2u);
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
    const std::vector<Probe> probes = {
        {"inside the first saved rectangle", 40, 0, 0xFF00FF00},
        {"inside the second", 160, 0, 0xFF00FF00},
        {"between them", 100, 0, 0xFF000000},
        {"after Restore of none nothing is cut", 190, 100, 0xFFFF0000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.PixelAt(p.x, p.y), p.pixel) << p.what;
}
