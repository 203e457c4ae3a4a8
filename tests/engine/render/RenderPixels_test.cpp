#include "support/RenderHarness.h"

#include <gtest/gtest.h>

using qortest::RenderHarness;

namespace
{
#define REQUIRE_GL(h)                                                                                              \
    if (!(h).Ready())                                                                                              \
    GTEST_SKIP() << "no OpenGL device"

TEST(RenderPixels, UntexturedQuadDrawsItsVertexColourOnBlack)
{
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 200, 100, 0xFF00FF00);
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(-90, -40), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(-110, 0), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(0, 60), 0xFF000000u);
}
} // namespace
