#include "support/RenderHarness.h"

#include "d3d9/GlReadback.h"

#include <gtest/gtest.h>

#include <cstdio>

using qortest::RenderHarness;

namespace
{
#define REQUIRE_GL(h)                                                                                        \
    if (!(h).Ready())                                                                                        \
    GTEST_SKIP() << "no OpenGL device"

// A texture of RGBA rows, top first.
QOR::Texture Load(RenderHarness& h, int width, int height, const std::vector<uint8_t>& rgba)
{
    qortest::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.rows = rgba;
    std::vector<uint8_t> file = qortest::MakePng(spec);
    QOR::Texture t;
    h.textures.CreateTextureFromMemory("t.png", file.data(), file.size(), t);
    return t;
}

struct KeptFrames
{
    KeptFrames() { d3d9::KeepPresentedFrames(true); }
    ~KeptFrames() { d3d9::KeepPresentedFrames(false); }
};

TEST(GlDevice, ReadBackSeesTheOpenFrameAndAfterPresentThePresentedOne)
{
    KeptFrames keep;
    RenderHarness h(true, 256, 192);
    REQUIRE_GL(h);
    for (uint32_t colour : {0xFF00FF00u, 0xFFFF0000u})
    {
        h.render.BeginFrame();
        h.DrawQuad(nullptr, 0, 0, 200, 100, colour);
        h.render.Flush(false);
        h.render.EndFrame(); // presents
        std::vector<uint32_t> pixels;
        UINT w = 0, hgt = 0;
        ASSERT_TRUE(d3d9::ReadBackBuffer(h.render.m_Device, pixels, w, hgt));
        ASSERT_EQ(w * hgt, 256u * 192u);
        EXPECT_EQ(pixels[96 * 256 + 128], colour);
        EXPECT_EQ(pixels[0], 0xFF000000u);
    }
    // A frame begun again is read where it is being drawn: cleared to black.
    h.render.BeginFrame();
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(0, 0), 0xFF000000u);
}

// The second clip of a frame must really clear the first one's stencil, even
// though the frame began with a cleared stencil.
TEST(GlDevice, EachClipOfAFrameStartsFromAClearedStencil)
{
    RenderHarness h(true, 256, 192); // scale 0.25
    REQUIRE_GL(h);
    h.render.BeginFrame();
    h.stencil.Begin();
    h.stencil.AddRect(QOR::Transform(), 200, 200);
    h.stencil.End();
    h.DrawQuad(nullptr, 300, 0, 200, 200, 0xFF0000FF); // outside: hidden
    h.stencil.Restore({{-300.0f, 0.0f, 200.0f, 200.0f}});
    h.DrawQuad(nullptr, 0, 0, 1024, 768, 0xFFFF0000);
    h.EndFrame();
    EXPECT_EQ(h.PixelAt(-300, 0), 0xFFFF0000u);
    EXPECT_EQ(h.PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(h.PixelAt(300, 0), 0xFF000000u);
}

// Exact pixels of each blend mode over a known background, and of bilinear
// sampling between two texels: the forms the device hands GL may change,
// what they draw may not. The back buffer is X8R8G8B8: it reads opaque.
TEST(GlDevice, BlendModesAndBilinearSamplingKeepTheirPixels)
{
    RenderHarness h(true, 256, 192); // scale 0.25
    REQUIRE_GL(h);
    QOR::Texture source = Load(h, 1, 1, {200, 100, 40, 160});
    struct Case
    {
        QOR::BlendMode mode;
        uint32_t vertexColour;
        uint32_t expected;
    } cases[] = {
        {QOR::BLEND_NORMAL, 0xFFFFFFFF, 0xFF89574E},   {QOR::BLEND_NORMAL, 0x80FF8040, 0xFF553C65},
        {QOR::BLEND_ADDITIVE, 0xFFFFFFFF, 0xFF9D7FA8}, {QOR::BLEND_ADDITIVE, 0x80FF8040, 0xFF5F5092},
        {QOR::BLEND_SCREEN, 0xFFFFFFFF, 0xFFCF8BA1},   {QOR::BLEND_SCREEN, 0x80FF8040, 0xFFCF6593},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " colour " << std::hex << c.vertexColour);
        h.render.BeginFrame();
        h.render.SetBlendMode(QOR::BLEND_NORMAL);
        h.DrawQuad(nullptr, 0, 0, 400, 400, 0xFF20408F);
        h.render.SetBlendMode(c.mode);
        h.DrawQuad(&source, 0, 0, 200, 200, c.vertexColour);
        h.render.SetBlendMode(QOR::BLEND_NORMAL);
        h.EndFrame();
        EXPECT_EQ(h.PixelAt(0, 0), c.expected) << std::hex << h.PixelAt(0, 0);
    }

    // Black and white texels stretched over 64 pixels: a ramp between the
    // texel centres, flat beyond them, black past the quad.
    QOR::Texture ramp = Load(h, 2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    h.render.BeginFrame();
    h.DrawQuad(&ramp, 0, 0, 256, 40);
    h.EndFrame();
    const uint32_t expected[] = {0xFF000000, 0xFF000000, 0xFF040404, 0xFF444444, 0xFF838383,
                                 0xFFC3C3C3, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
    for (int i = 0; i < 9; ++i)
    {
        uint32_t p = h.PixelAt(-128.0f + 32.0f * i + 2.0f, 0);
        EXPECT_EQ(p, expected[i]) << i << ": " << std::hex << p;
    }
    h.textures.ReleaseTexture(source);
    h.textures.ReleaseTexture(ramp);
}
} // namespace
