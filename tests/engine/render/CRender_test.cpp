/*
 * Drives the renderer against a Direct3D device that records what it is asked to do, then checks
 * the recorded draw calls, their states and the texture bytes. Quads are batched, so a draw shows
 * up in Recording()->draws only after something flushes the batch: a full buffer, a change of
 * texture, blend mode or wrap, an explicit Flush, or EndFrame. Tests about device creation build a
 * CRender by hand and must plug in the recording interface before CreateDevice. Layout y grows
 * downward while recorded vertex y grows upward, so checks of positions subtract y from the view
 * height.
 */
#include "support/RenderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using qortest::RenderHarness;

namespace
{
// The returned texture carries one reference that the caller must release. Its pixels are never
// written, because the tests compare only the pointer.
IDirect3DTexture9* MakeTexture(RenderHarness& h)
{
    IDirect3DTexture9* texture = nullptr;
    h.render.m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    return texture;
}

// Two distinct textures of equal size, so that a broken batch can come only from the change of
// pointer. Declare it after the harness: it is then destroyed first, while the device that made
// the textures still exists.
struct Textures
{
    explicit Textures(RenderHarness& h)
        : a{QOR::Vector(4, 4), MakeTexture(h)}, b{QOR::Vector(4, 4), MakeTexture(h)}
    {
    }
    ~Textures()
    {
        a.texture->Release();
        b.texture->Release();
    }
    QOR::Texture a, b;
};

// Pins the batch capacity from below, at and above the limit, so an off-by-one in the overflow
// check shows up as a wrong call count or a lost quad.
TEST(CRender, BatchHoldsThreeThousandQuadsPerCall)
{
    struct Case
    {
        int quads;
        size_t calls;
        UINT lastPrimitives;
    };
    // A quad is two triangles, so 2999 quads give 5998 primitives in one call and 3000 give 6000.
    // With 3001 the first call takes 3000 quads and the second holds the one left over, which is 2
    // primitives.
    const Case cases[] = {{2999, 1, 5998}, {3000, 1, 6000}, {3001, 2, 2}};
    for (const Case& c : cases)
    {
        RenderHarness h(false);
        Textures t(h);
        h.render.BeginFrame();
        // Quads are laid out in rows of 100, so no two share a position and the last one can be
        // told from the others.
        for (int i = 0; i < c.quads; ++i)
            h.DrawQuad(&t.a, float(i % 100), float(i / 100), 1, 1);
        h.EndFrame();
        auto& draws = h.Recording()->draws;
        ASSERT_EQ(draws.size(), c.calls) << c.quads;
        EXPECT_EQ(draws.back().primitiveCount, c.lastPrimitives) << c.quads;
        // The quad past the capacity is drawn whole and in the right place
        // (the last index is the top right corner).
        const d3d9::RecordedVertex& v = draws.back().vertices.back();
        // For 3001 quads the last index is 3000, which puts the quad's centre at x 0, y 30. Its
        // top right corner is then x 0.5, y 29.5, half a unit right and half a unit up.
        int last = c.quads - 1;
        EXPECT_FLOAT_EQ(v.x, float(last % 100) + 0.5f) << c.quads;
        EXPECT_FLOAT_EQ(h.render.GetViewSize().y - v.y, float(last / 100) - 0.5f) << c.quads;
        EXPECT_EQ(draws.back().texture, t.a.texture);
    }
}

// Quads must come out in the order they were given, even when sorting by texture would save calls:
// later sprites are painted over earlier ones.
TEST(CRender, AlternatingTexturesDrawOneCallEach)
{
    RenderHarness h(false);
    Textures t(h);
    h.render.BeginFrame();
    for (int i = 0; i < 6; ++i)
        h.DrawQuad(i % 2 ? &t.b : &t.a, 0, 0, 10, 10);
    h.EndFrame();
    auto& draws = h.Recording()->draws;
    // Five texture changes flush five batches and EndFrame flushes the sixth.
    ASSERT_EQ(draws.size(), 6u);
    for (size_t i = 0; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].texture, i % 2 ? t.b.texture : t.a.texture);
        EXPECT_EQ(draws[i].primitiveCount, 2u);
    }
    // The frame's counter has to keep its total after EndFrame, as it is read here before another
    // frame begins.
    EXPECT_EQ(h.render.m_FrameDrawCalls, 6);
}

// A second BeginFrame without an EndFrame between must not leave a scene open, nor lead to a
// second present. One EndFrame closes whatever was begun.
TEST(CRender, FrameBegunTwiceStillEndsItsScene)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    EXPECT_FALSE(h.Recording()->InScene());
    EXPECT_EQ(h.Recording()->presents, 1);
    EXPECT_EQ(h.Recording()->draws.size(), 1u);
}

// A new device starts with Direct3D's default states, which do not suit sprites, so the first
// flush has to set them. The states are read from the recorded draw, which shows what was in force
// when it was issued and not what was set later.
TEST(CRender, FirstDrawAppliesSpriteStates)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    auto& draws = h.Recording()->draws;
    ASSERT_EQ(draws.size(), 1u);
    const DWORD* rs = draws[0].renderStates;
    EXPECT_EQ(rs[D3DRS_ALPHABLENDENABLE], DWORD(TRUE));
    EXPECT_EQ(rs[D3DRS_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(rs[D3DRS_DESTBLEND], DWORD(D3DBLEND_INVSRCALPHA));
    // With lighting on, the fixed pipeline would work out colours from lights and materials
    // instead of taking the vertex colours as they are.
    EXPECT_EQ(rs[D3DRS_LIGHTING], DWORD(FALSE));
    EXPECT_EQ(rs[D3DRS_ALPHATESTENABLE], DWORD(FALSE));
    EXPECT_EQ(draws[0].addressU, DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(draws[0].texture, nullptr);
}

TEST(CRender, BlendModesSetTheirFactorsAndBreakTheBatch)
{
    struct Case
    {
        QOR::BlendMode mode;
        DWORD src, dst;
    };
    const Case cases[] = {{QOR::BLEND_ADDITIVE, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                          {QOR::BLEND_SCREEN, D3DBLEND_INVDESTCOLOR, D3DBLEND_ONE},
                          {QOR::BLEND_NORMAL, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}};
    for (const Case& c : cases)
    {
        RenderHarness h(false);
        h.render.BeginFrame();
        // Starts from a mode other than the tested one, so that the second SetBlendMode is a real
        // change. Normal therefore starts from additive and the other two start from normal.
        h.render.SetBlendMode(c.mode == QOR::BLEND_NORMAL ? QOR::BLEND_ADDITIVE : QOR::BLEND_NORMAL);
        h.DrawQuad(nullptr, 0, 0, 10, 10);
        h.render.SetBlendMode(c.mode);
        h.DrawQuad(nullptr, 0, 0, 10, 10);
        h.EndFrame();
        auto& draws = h.Recording()->draws;
        // The first quad has to be drawn with the old factors before the new ones are set, hence
        // two calls even though both quads are untextured.
        ASSERT_EQ(draws.size(), 2u) << c.mode;
        EXPECT_EQ(draws[1].renderStates[D3DRS_SRCBLEND], c.src) << c.mode;
        EXPECT_EQ(draws[1].renderStates[D3DRS_DESTBLEND], c.dst) << c.mode;
        EXPECT_EQ(h.render.m_BlendMode, c.mode);
    }
}

// The value 2 is stored as the current mode and ends the batch like any other change, but the
// source and destination factors stay as the previous mode left them.
TEST(CRender, BlendModeTwoFlushesButSetsNoFactors)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    // Without this flush the first-draw setup would happen inside SetBlendMode below, and its
    // blend factors would be logged after the mark and fail the check.
    h.render.Flush(true); // sprite states are now in force
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    auto& log = h.Recording()->renderStateLog;
    // Marks the end of the log as a count, since log refers to the live record and may grow during
    // the next call.
    size_t before = log.size();
    h.render.SetBlendMode(QOR::BlendMode(2));
    // The first draw came from the explicit Flush. The second is the waiting quad, pushed out by
    // SetBlendMode itself, since the frame has not ended yet.
    EXPECT_EQ(h.Recording()->draws.size(), 2u);
    EXPECT_EQ(h.render.m_BlendMode, QOR::BlendMode(2));
    EXPECT_TRUE(std::none_of(log.begin() + before, log.end(),
                             [](const auto& entry)
                             { return entry.first == D3DRS_SRCBLEND || entry.first == D3DRS_DESTBLEND; }));
    h.EndFrame();
}

TEST(CRender, WrapSwitchesAddressingAndBreaksTheBatch)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.render.SetWrap(true);
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    // Setting the value already in force must not break the batch. The second and third quads
    // therefore share one call of 2 x 2 = 4 primitives.
    h.render.SetWrap(true);
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    auto& draws = h.Recording()->draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].addressU, DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(draws[1].addressU, DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(draws[1].addressV, DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(draws[1].primitiveCount, 4u);
}

// The width counts from the centre line to each edge, so a width of 5 gives a band 10 units thick.
// The ends are not lengthened: x stays within -10 to 10.
TEST(CRender, LineOfWidthFiveCoversFiveUnitsEachSide)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.render.DrawLine(QOR::Vector(-10, 0), QOR::Vector(10, 0), 0xFF112233, 5);
    h.EndFrame();
    auto& draws = h.Recording()->draws;
    ASSERT_EQ(draws.size(), 1u);
    float H = h.render.GetViewSize().y;
    // The extremes start far outside the drawing so that the first vertex replaces them. Taking
    // the bounds of all vertices keeps the check free of their order.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const auto& v : draws[0].vertices)
    {
        minY = std::min(minY, H - v.y);
        maxY = std::max(maxY, H - v.y);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        EXPECT_EQ(v.color, 0xFF112233u);
    }
    EXPECT_FLOAT_EQ(minY, -5);
    EXPECT_FLOAT_EQ(maxY, 5);
    EXPECT_FLOAT_EQ(minX, -10);
    EXPECT_FLOAT_EQ(maxX, 10);
    EXPECT_EQ(draws[0].texture, nullptr);
}

// The renderer remembers the texture it last used. After ForgetCurrentTexture that memory must not
// leak into a quad without a texture, which has to be drawn with null bound.
TEST(CRender, ForgottenTextureIsNotUsedByTheNextUntexturedQuad)
{
    RenderHarness h(false);
    Textures t(h);
    h.render.BeginFrame();
    h.DrawQuad(&t.a, 0, 0, 10, 10);
    // The textured quad has to leave the batch first, while its texture is still the current one;
    // the first recorded draw confirms that it kept it.
    h.render.Flush(true);
    h.render.ForgetCurrentTexture();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    auto& draws = h.Recording()->draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, t.a.texture);
    EXPECT_EQ(draws[1].texture, nullptr);
}

// Runs a whole frame's worth of calls in three states where drawing is impossible. They must turn
// into no-ops: CanDraw stays false, no draw is counted and none reaches a device.
TEST(CRender, WithoutDeviceOrBuffersNothingDrawsAndNothingCrashes)
{
    struct Case
    {
        const char* name;
        int failCreations;
        bool failBuffers;
        bool hasD3D;
    };
    // The five failures match the five attempts CreateDevice makes, so none is left to succeed. In
    // the last case the attempts are not made to fail, yet CanDraw must still be false because the
    // buffers are.
    const Case cases[] = {{"no interface", 0, false, false},
                          {"all five attempts fail", 5, false, true},
                          {"no buffers", 0, true, true}};
    for (const Case& c : cases)
    {
        // Declared in order of dependence: the stencil clip holds pointers to the other two and
        // the texture manager to the renderer, so destruction runs in the opposite order.
        QOR::CRender render;
        QOR::CTextureManager textures(&render);
        QOR::CStencilClip stencil(&render, &textures);
        d3d9::RecordingDirect3D* d3d = nullptr;
        if (c.hasD3D)
        {
            d3d = d3d9::CreateRecordingDirect3D();
            d3d->failCreations = c.failCreations;
            d3d->failBuffers = c.failBuffers;
            render.m_D3D = d3d;
        }
        testing::internal::CaptureStdout();
        render.CreateDevice();
        std::string out = testing::internal::GetCapturedStdout();
        if (c.failCreations == 5)
        {
            // The exact text pins the order in which the device types are tried, from hardware
            // down to the reference device.
            EXPECT_EQ(out, "Info: Try to create HAL HARDWARE\nInfo: Try to create HAL SOFTWARE\n"
                           "Info: Try to create HAL MIXED\nInfo: Try to create REF MIXED\n"
                           "Info: Try to create REF SOFTWARE\n");
            EXPECT_EQ(render.m_Device, nullptr);
        }
        textures.CreatePlaceholderTexture();
        render.BeginFrame();
        stencil.Begin();
        stencil.AddRect(QOR::Transform(), 100, 50);
        stencil.End();
        render.DrawLine(QOR::Vector(0, 0), QOR::Vector(1, 1), 0xFFFFFFFF, 2);
        // Large enough for the 8 x 4 frame at 3 bytes per pixel that is passed below, in case the
        // pixels are read.
        uint8_t frame[8 * 4 * 3] = {};
        QOR::Texture video;
        render.UpdateTexture(frame, 3, 8, 4, video);
        render.Flush(true);
        render.Flush(false);
        render.EndFrame();
        EXPECT_FALSE(render.CanDraw()) << c.name;
        EXPECT_EQ(render.m_TotalDrawCalls, 0) << c.name;
        // No device is recorded when there was no interface or when every attempt failed, so the
        // pointer is checked first.
        if (d3d && d3d->lastDevice)
        {
            EXPECT_TRUE(d3d->lastDevice->draws.empty()) << c.name;
        }
        // Also reached with a record that never received a texture, which ReleaseTexture has to
        // accept.
        textures.ReleaseTexture(video);
    }
}

TEST(CRender, DeviceCreationStopsAtTheFirstSuccess)
{
    QOR::CRender render;
    d3d9::RecordingDirect3D* d3d = d3d9::CreateRecordingDirect3D();
    // Two failures make the third attempt the first to succeed. The log must then end with its
    // line, without the two reference attempts.
    d3d->failCreations = 2;
    render.m_D3D = d3d;
    // The setup has to be in place before CreateDevice, which takes the back buffer size from it.
    render.SetSetup(qortest::SetupForWindow(1366, 768, nullptr));
    testing::internal::CaptureStdout();
    render.CreateDevice();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info: Try to create HAL HARDWARE\nInfo: Try to create "
                                                      "HAL SOFTWARE\nInfo: Try to create HAL MIXED\n");
    ASSERT_TRUE(render.CanDraw());
    const D3DPRESENT_PARAMETERS& p = d3d->lastDevice->Params();
    EXPECT_EQ(p.BackBufferWidth, 1366u);
    EXPECT_EQ(p.BackBufferHeight, 768u);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(p.PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE));
    EXPECT_TRUE(p.Windowed);
}

// A Direct3D reset puts render and sampler states back to their defaults. The renderer must set
// them again from its stored blend mode and wrap, without the caller repeating SetBlendMode or
// SetWrap.
TEST(CRender, ResetDeviceDrawsAgainWithTheStoredBlendModeAndWrap)
{
    RenderHarness h(false);
    h.render.BeginFrame();
    h.render.SetBlendMode(QOR::BLEND_ADDITIVE);
    h.render.SetWrap(true);
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();

    d3d9::RecordingDevice* device = h.Recording();
    // A lost device cannot be reset yet, so CheckDevice only stops drawing. Once the level turns
    // to "not reset" the next CheckDevice does the reset; the count of 1 shows that none was tried
    // earlier.
    device->cooperativeLevel = D3DERR_DEVICELOST;
    h.render.CheckDevice();
    EXPECT_FALSE(h.render.CanDraw());
    device->cooperativeLevel = D3DERR_DEVICENOTRESET;
    h.render.CheckDevice();
    EXPECT_EQ(device->resets, 1);
    ASSERT_TRUE(h.render.CanDraw());

    // Drops the draw from before the loss, so that index 0 below is the first one after the reset.
    device->draws.clear();
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    ASSERT_EQ(device->draws.size(), 1u);
    const auto& draw = device->draws[0];
    EXPECT_EQ(draw.renderStates[D3DRS_ALPHABLENDENABLE], DWORD(TRUE));
    EXPECT_EQ(draw.renderStates[D3DRS_DESTBLEND], DWORD(D3DBLEND_ONE));
    EXPECT_EQ(draw.addressU, DWORD(D3DTADDRESS_WRAP));
}

TEST(CRender, FailedResetDrawsNothingUntilAResetSucceeds)
{
    RenderHarness h(false);
    d3d9::RecordingDevice* device = h.Recording();
    device->failReset = true;
    device->cooperativeLevel = D3DERR_DEVICENOTRESET;
    h.render.CheckDevice();
    EXPECT_FALSE(h.render.CanDraw());
    // A frame begun while drawing is off must neither open a scene nor keep the quad for later:
    // the single draw at the end of the test is the one from the second frame.
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    EXPECT_TRUE(device->draws.empty());
    EXPECT_FALSE(device->InScene());

    // The cooperative level still asks for a reset, so the next CheckDevice tries again by itself.
    device->failReset = false;
    h.render.CheckDevice();
    ASSERT_TRUE(h.render.CanDraw());
    h.render.BeginFrame();
    h.DrawQuad(nullptr, 0, 0, 10, 10);
    h.EndFrame();
    EXPECT_EQ(device->draws.size(), 1u);
}
} // namespace

namespace
{
// Copies the bytes in memory order, which is blue, green, red, alpha. Without pixels the result is
// empty, so a missing texture fails the comparison instead of crashing the test.
std::vector<uint8_t> TexelsOf(const QOR::Texture& t)
{
    const std::vector<uint8_t>* p = d3d9::TexturePixels(t.texture);
    return p ? *p : std::vector<uint8_t>();
}

// Three-byte pixels get alpha 255, four-byte pixels keep their own alpha, and BGRA input passes
// through unchanged. So 1, 2, 3 becomes 3, 2, 1, 255, while 1, 2, 3, 40 becomes 3, 2, 1, 40.
TEST(CRender, VideoFramesAreSwizzledIntoBgra)
{
    RenderHarness h(false);
    const uint8_t rgb[2 * 3] = {1, 2, 3, 4, 5, 6};
    const uint8_t rgba[2 * 4] = {1, 2, 3, 40, 4, 5, 6, 50};
    const uint8_t bgra[2 * 4] = {3, 2, 1, 255, 6, 5, 4, 255};
    QOR::Texture opaque, alpha, straight;
    h.render.UpdateTexture(rgb, 3, 2, 1, opaque);
    h.render.UpdateTexture(rgba, 4, 2, 1, alpha);
    h.render.UpdateTextureBgra(bgra, 2, 1, straight);
    EXPECT_EQ(TexelsOf(opaque), (std::vector<uint8_t>{3, 2, 1, 255, 6, 5, 4, 255}));
    EXPECT_EQ(TexelsOf(alpha), (std::vector<uint8_t>{3, 2, 1, 40, 6, 5, 4, 50}));
    EXPECT_EQ(TexelsOf(straight), TexelsOf(opaque));
    h.textures.ReleaseTexture(opaque);
    h.textures.ReleaseTexture(alpha);
    h.textures.ReleaseTexture(straight);
}

TEST(CRender, SplitAlphaFrameTakesAlphaFromTheRightHalf)
{
    RenderHarness h(false);
    // 4 x 2 frame: left half colour, right half alpha in the first byte.
    const uint8_t frame[4 * 2 * 3] = {1, 2, 3, 4,  5,  6,  100, 0, 0, 200, 0, 0,
                                      7, 8, 9, 10, 11, 12, 30,  0, 0, 40,  0, 0};
    QOR::Texture t;
    // The texture is half as wide as the frame. The first pixel joins colour 1, 2, 3 from column 0
    // with 100 from column 2 of the same row, giving 3, 2, 1, 100.
    h.render.UpdateTextureSplitAlpha(frame, 4, 2, t);
    D3DSURFACE_DESC desc{};
    ASSERT_NE(t.texture, nullptr);
    t.texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(TexelsOf(t), (std::vector<uint8_t>{3, 2, 1, 100, 6, 5, 4, 200, 9, 8, 7, 30, 12, 11, 10, 40}));
    h.textures.ReleaseTexture(t);
}

// The texture keeps the size of the first frame; larger frames are cut, not
// written past it (the sanitizer build catches an overrun).
TEST(CRender, UpdateTextureWithALargerFrameStaysInsideTheTexture)
{
    RenderHarness h(false);
    QOR::Texture t;
    // Each buffer has its own fill value, so the texels tell which frame was written last. The
    // split frame is 10 wide, which leaves a 5 x 3 picture, again larger than the 2 x 2 texture of
    // 16 bytes.
    std::vector<uint8_t> small(2 * 2 * 4, 9), large(5 * 3 * 4, 7), split(10 * 3 * 3, 5);
    h.render.UpdateTexture(small.data(), 4, 2, 2, t);
    h.render.UpdateTexture(large.data(), 4, 5, 3, t);
    EXPECT_EQ(TexelsOf(t), std::vector<uint8_t>(16, 7));
    h.render.UpdateTextureSplitAlpha(split.data(), 10, 3, t);
    EXPECT_EQ(TexelsOf(t), std::vector<uint8_t>(16, 5));
    // A smaller frame fills only its own part.
    std::vector<uint8_t> one(1 * 1 * 3, 1);
    h.render.UpdateTexture(one.data(), 3, 1, 1, t);
    // Byte 0 belongs to the single pixel just written; byte 4 starts the second pixel, which must
    // keep the 5 of the split frame.
    EXPECT_EQ(TexelsOf(t)[0], 1);
    EXPECT_EQ(TexelsOf(t)[4], 5);
    std::vector<uint8_t> largeBgra(5 * 3 * 4, 3);
    h.render.UpdateTextureBgra(largeBgra.data(), 5, 3, t);
    EXPECT_EQ(TexelsOf(t), std::vector<uint8_t>(16, 3));
    h.textures.ReleaseTexture(t);
}

// A layout point must land where the mouse maps it: the client pixel
// (x - SW/2 + LX) * DW/SW = layout x, likewise for y, inverted here.
TEST(CRender, LayoutIsCentredInLetterboxedWindows)
{
    struct Case
    {
        float w, h;
    };
    for (const Case& c :
         {Case{1024, 768}, Case{1366, 768}, Case{800, 768}, Case{1920, 1080}, Case{1024, 1000}})
    {
        RenderHarness h(false, c.w, c.h);
        h.render.BeginFrame();
        h.DrawQuad(nullptr, 100, 50, 2, 2);
        h.EndFrame();
        const auto& d = h.Recording()->draws.at(0);
        const QOR::RenderSetup& s = h.setup;
        float SW = s.scaledDesignSize.x, SH = s.scaledDesignSize.y;
        // The part of the scaled layout that hangs over on one side. It is negative when the
        // window is larger: a width of 1024 in a 1366 window gives -171.
        float LX = (SW - c.w) / 2, LY = (SH - c.h) / 2;
        // The quad's centre through world, view and projection.
        float x = 0, y = 0;
        // The mean of the four corners is the centre, whatever order the vertices come in.
        for (int i = 0; i < 4; ++i)
        {
            x += d.vertices[i].x / 4;
            y += d.vertices[i].y / 4;
        }
        // Multiplies a row vector by the matrix as Direct3D does, with the translation in the
        // fourth row. The z and w terms are left out because the flat layout does not need them.
        auto apply = [](const D3DMATRIX& m, float& px, float& py)
        {
            float nx = px * m.m[0][0] + py * m.m[1][0] + m.m[3][0];
            float ny = px * m.m[0][1] + py * m.m[1][1] + m.m[3][1];
            px = nx;
            py = ny;
        };
        apply(d.world, x, y);
        apply(d.view, x, y);
        apply(d.projection, x, y);
        // Projection space runs from -1 to 1 with y upward, client pixels from 0 with y downward,
        // hence the flip in the second line.
        float clientX = (x + 1) / 2 * c.w;
        float clientY = (1 - y) / 2 * c.h;
        float mouseX = (clientX - SW / 2 + LX) * 1024 / SW;
        float mouseY = (clientY - SH / 2 + LY) * 768 / SH;
        EXPECT_NEAR(mouseX, 100, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(mouseY, 50, 0.01) << c.w << "x" << c.h;
    }
}
} // namespace
