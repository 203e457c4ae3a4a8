/*
 * Draws quads through the render harness and checks the colours in the finished frame, covering
 * vertex colour, blending, the stencil mask, letterboxing, uploads from other threads and a device
 * reset. Each frame goes from BeginFrame through the draws to EndFrame, and pixels are read only
 * after that. Quad positions and PixelAt use layout units with the origin at the window centre,
 * scaled down from a 1024 x 768 design, so a 256 x 192 window shows four units per pixel.
 */
#include "support/RenderHarness.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <thread>

using qortest::RenderHarness;

namespace
{
// Ends without a semicolon so that the caller's own completes the statement. It expands to a bare
// if, so an else written after it would bind to that if.
#define REQUIRE_GL(h)                                                                                        \
    if (!(h).Ready())                                                                                        \
    QOR_SKIP_OR_FAIL("no OpenGL device")

TEST(RenderPixels, UntexturedQuadDrawsItsVertexColourOnBlack)
{
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    h.render.BeginFrame();
    // Centred on the origin, the quad covers x from -100 to 100 and y from -50 to 50. The samples
    // lie about ten units inside or outside those edges, clear of rounding at this scale.
    h.DrawQuad(nullptr, 0, 0, 200, 100, 0xFF00FF00);
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(-90, -40), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(-110, 0), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(0, 60), 0xFF000000u);
}

// Makes a texture of one colour from a PNG built in memory. The caller must hand it back to
// ReleaseTexture.
QOR::Texture LoadSolid(RenderHarness& h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> file = qortest::MakeSolidPng(8, 8, r, g, b, a);
    QOR::Texture t;
    h.textures.CreateTextureFromMemory("solid.png", file.data(), file.size(), t);
    return t;
}

TEST(RenderPixels, TextureIsModulatedByVertexColourAndAlphaBlended)
{
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    QOR::Texture white = LoadSolid(h, 255, 255, 255, 255);
    QOR::Texture half = LoadSolid(h, 0, 0, 255, 128);
    h.render.BeginFrame();
    h.DrawQuad(&white, -200, 0, 100, 100, 0xFFFF0000);
    // The white quad has to come first, as the blue one blends over what is already there. With
    // alpha 128, red and green keep 255 * (255 - 128) / 255 = 127 of the white, while blue stays
    // at 255. The tolerance of 2 allows for rounding.
    h.DrawQuad(nullptr, 200, 0, 100, 100, 0xFFFFFFFF);
    h.DrawQuad(&half, 200, 0, 100, 100, 0xFFFFFFFF);
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(-200, 0), 0xFFFF0000u);
    uint32_t blended = h.PixelAt(200, 0);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 127, 2);
    EXPECT_NEAR(int((blended >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(blended & 0xFF, 0xFFu);
    h.textures.ReleaseTexture(white);
    h.textures.ReleaseTexture(half);
}

TEST(RenderPixels, StencilRectangleHidesOutsideAndCutsAcrossItsEdge)
{
    RenderHarness h(true, 512, 384); // scale 0.5
    REQUIRE_GL(h);
    h.render.BeginFrame();
    h.stencil.Begin();
    // The mask spans x from -50 to 50 and y from -25 to 25. The green quad spans x from 20 to 80
    // and y from -50 to 50, so only x 20 to 50 and y -25 to 25 of it may show.
    h.stencil.AddRect(QOR::Transform(), 100, 50);
    h.stencil.End();
    h.DrawQuad(nullptr, 200, 0, 40, 40, 0xFFFF0000); // wholly outside
    h.DrawQuad(nullptr, 50, 0, 60, 100, 0xFF00FF00); // crosses the right and both long edges
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(200, 0), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(40, 0), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(46, 20), 0xFF00FF00u);
    EXPECT_EQ(h.PixelAt(60, 0), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(40, 30), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(40, -30), 0xFF000000u);
    // The mask itself never shows.
    EXPECT_EQ(h.PixelAt(-30, 0), 0xFF000000u);
}

TEST(RenderPixels, LetterboxedLayoutOriginIsTheWindowCentre)
{
    // 200 x 192: fitted by width (scale 0.1953), letterbox in y.
    RenderHarness h(true, 200, 192);
    REQUIRE_GL(h);
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 60, 60, 0xFF0000FF);
    h.DrawQuad(nullptr, 0, 300, 60, 60, 0xFF00FF00);
    h.EndFrame();
    ASSERT_EQ(h.pixelWidth, 200u);
    // Reads window pixels directly, so the check does not lean on PixelAt's own mapping. The row
    // stride is pixelWidth, which is why the width is asserted first.
    auto raw = [&](int x, int y) { return h.pixels[size_t(y) * h.pixelWidth + x]; };
    EXPECT_EQ(raw(100, 96), 0xFF0000FFu);
    // 300 units * 0.1953 is about 58 pixels, and y grows downwards.
    EXPECT_EQ(raw(100, 96 + 58), 0xFF00FF00u); // 300 units below the centre
}

TEST(RenderPixels, TextureFilledOnAnotherThreadIsUploadedBeforeItsDraw)
{
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    QOR::Texture t;
    std::thread loader(
        [&]
        {
            std::vector<uint8_t> file = qortest::MakeSolidPng(4, 4, 0, 255, 255, 255);
            h.textures.CreateTextureFromMemory("loader.png", file.data(), file.size(), t);
        });
    loader.join();
    ASSERT_NE(t.texture, nullptr);
    // The first pass sees the loader's cyan and the second sees the magenta written by the refill
    // after the first frame. Each thread is joined before the next draw, so the texture is not
    // written while it is drawn.
    for (uint32_t expected : {0xFF00FFFFu, 0xFFFF00FFu})
    {
        h.render.BeginFrame();
        h.DrawQuad(&t, 0, 0, 100, 100);
        h.EndFrame();
        EXPECT_EQ(h.PixelAt(0, 0), expected);
        // Refill the texture from another thread between frames.
        std::thread refill(
            [&]
            {
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(t.texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
                // The 4 x 4 texels are written as one run of 16, which relies on a row pitch of 16
                // bytes.
                for (int i = 0; i < 16; ++i)
                    static_cast<uint32_t*>(locked.pBits)[i] = 0xFFFF00FF;
                t.texture->UnlockRect(0);
            });
        refill.join();
    }
    // Released off the device's thread: the GL name is freed on the next draw.
    std::thread([&] { h.textures.ReleaseTexture(t); }).join();
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
}

TEST(RenderPixels, DeviceResetKeepsTexturesAndDrawsAtTheNewSize)
{
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    QOR::Texture t = LoadSolid(h, 255, 0, 0, 255);
    h.setup = qortest::SetupForWindow(128, 96, h.setup.window);
    // The new setup must be in place before CreateDevice, which takes its size from it. The
    // texture was loaded before the reset and is drawn after it without being loaded again.
    h.render.SetSetup(h.setup);
    h.render.CreateDevice(); // a reset of the existing device
    ASSERT_TRUE(h.Ready());
    h.render.BeginFrame();
    h.DrawQuad(&t, 0, 0, 100, 100);
    h.EndFrame();
    EXPECT_EQ(h.pixelWidth, 128u);
    EXPECT_EQ(h.PixelAt(0, 0), 0xFFFF0000u);
    h.textures.ReleaseTexture(t);
}
} // namespace
