/*
 * Runs the whole engine through start up and Render and checks what reaches the device: the pixels
 * of an empty frame, the clip on a draw, and the lost and restore events sent to scene objects.
 * One test uses the real OpenGL-backed device and skips or fails if there is none. The others put
 * a recording Direct3D into m_Render before RunStartUp, so start up creates its device from that
 * one and the test can read its draws or make it fail. Objects added to the scene root need a
 * scene Update before a frame or event can reach them.
 */
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/EngineAccess.h"

#include "d3d9/GlReadback.h"
#include "d3d9/RecordingDevice.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Publishes its engine through g_Engine for one test and shuts it down at the end. The member is
// built before the constructor body runs and destroyed after the destructor body, so both the
// published address and RunShutdown meet a live engine.
struct EngineScope
{
    EngineScope()
    {
        QOR::g_Engine = &engine;
        d3d9::KeepPresentedFrames(true); // frames are read after Render presents them
    }
    ~EngineScope() { engine.RunShutdown(); }
    QOR::CGameEngine engine;
};

// Draws one quad far larger than any window.
struct ProbeQuad : QOR::CBaseObject
{
    explicit ProbeQuad(const QOR::Texture& texture) : QOR::CBaseObject("probe_quad"), texture(&texture) {}
    int Draw() override
    {
        QOR::GuiServices services = QOR::GetGuiServices();
        if (!services.render)
            return 0;
        QOR::CMesh mesh;
        mesh.Create(4, 6);
        // The offset of -2000 is half the size, so the quad runs from -2000 to 2000 about the
        // origin on both axes and spills over every window edge. Whatever limits the drawn area is
        // then the clip, not the quad.
        mesh.SetQuad(QOR::UVRect(), QOR::Transform(), QOR::Vector(4000, 4000), 0xFFFFFFFF,
                     QOR::Vector(-2000, -2000));
        services.render->AddMesh(texture, mesh);
        return 0;
    }
    const QOR::Texture* texture;
};

TEST(EngineRender, StartUpMakesTheDeviceAndAFrameClipsToTheLayoutArea)
{
    EngineScope scope;
    QOR::CGameEngine& e = scope.engine;
    testing::internal::CaptureStdout();
    e.RunStartUp();
    // The capture ends before the device check, so the skip message can carry the start up log.
    std::string out = testing::internal::GetCapturedStdout();
    if (!e.m_Render.CanDraw())
        QOR_SKIP_OR_FAIL("no OpenGL device: " << out);
    // The first attempt succeeds, so the software fallback is not tried and leaves no line in the
    // log.
    EXPECT_NE(out.find("Info: Try to create HAL HARDWARE\n"), std::string::npos);
    EXPECT_EQ(out.find("Try to create HAL SOFTWARE"), std::string::npos);
    EXPECT_EQ(e.m_Render.GetViewSize().y, 768.0f);
    e.m_TextureManager->CreatePlaceholderTexture();
    ASSERT_NE(e.m_TextureManager->GetPlaceholder().texture, nullptr);

    e.m_DrawFlag = 1.0f;
    e.m_Cursor->SetVisible(false); // the cursor would add a quad of its own
    e.Render();
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9::ReadBackBuffer(e.m_Render.m_Device, pixels, w, h));
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 768u);
    // The frame's clip is a scissor: nothing drawn, nothing shows, and both
    // tests are off once the frame is done.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0xFF000000u; }));
    // Both start as TRUE, so a query that wrote nothing would fail the checks below.
    DWORD stencil = TRUE, scissor = TRUE;
    e.m_Render.m_Device->GetRenderState(D3DRS_STENCILENABLE, &stencil);
    e.m_Render.m_Device->GetRenderState(D3DRS_SCISSORTESTENABLE, &scissor);
    EXPECT_EQ(stencil, DWORD(FALSE));
    EXPECT_EQ(scissor, DWORD(FALSE));
    EXPECT_EQ(e.m_Render.m_TotalDrawCalls, 0);
}

TEST(EngineRender, WithoutADeviceTheFrameDoesNothing)
{
    EngineScope scope;
    QOR::CGameEngine& e = scope.engine;
    d3d9::RecordingDirect3D* d3d = d3d9::CreateRecordingDirect3D();
    // Enough failed creations to leave start up without a device. The Render calls must then
    // return without touching it.
    d3d->failCreations = 5;
    e.m_Render.m_D3D = d3d;
    testing::internal::CaptureStdout();
    e.RunStartUp();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.m_Render.m_Device, nullptr);
    e.m_TextureManager->CreatePlaceholderTexture();
    e.m_DrawFlag = 1.0f;
    e.Render();
    e.Render();
    EXPECT_EQ(e.m_Render.m_TotalDrawCalls, 0);
}

TEST(EngineRender, FrameMaskCoversTheLayoutArea)
{
    // The layout area in window pixels: the whole design, or the window's
    // width by the design's height less a pixel each side, centred.
    struct Case
    {
        float w, h;
        RECT clip;
    };
    // At 1366 x 768 the height fits the 768 design exactly, so the clip keeps the full width and
    // runs from row 1 to row 767. The other two windows have the design's 4:3 shape and are not
    // trimmed.
    for (const Case& c : {Case{1024, 768, {0, 0, 1024, 768}}, Case{1366, 768, {0, 1, 1366, 767}},
                          Case{800, 600, {0, 0, 800, 600}}})
    {
        EngineScope scope;
        QOR::CGameEngine& e = scope.engine;
        d3d9::RecordingDirect3D* d3d = d3d9::CreateRecordingDirect3D();
        e.m_Render.m_D3D = d3d;
        e.m_WindowedSize = QOR::Vector(c.w, c.h);
        testing::internal::CaptureStdout();
        e.RunStartUp();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(e.m_Render.CanDraw());
        e.m_TextureManager->CreatePlaceholderTexture();
        e.m_DrawFlag = 1.0f;
        // A probe quad over the whole window draws under the frame's clip.
        auto* probe = new ProbeQuad(e.m_TextureManager->GetPlaceholder());
        e.m_SceneManager.GetRoot()->AddChild(probe);
        e.m_SceneManager.Update();
        e.m_Cursor->SetVisible(false);
        e.Render();
        const auto& draws = d3d->lastDevice->draws;
        // With the cursor hidden the probe is the only draw. The assertion stops the test before
        // draws[0] could be read from an empty list.
        ASSERT_EQ(draws.size(), 1u) << c.w;
        const auto& drawn = draws[0];
        EXPECT_EQ(drawn.renderStates[D3DRS_SCISSORTESTENABLE], DWORD(TRUE)) << c.w;
        EXPECT_EQ(drawn.renderStates[D3DRS_STENCILENABLE], DWORD(FALSE)) << c.w;
        EXPECT_EQ(drawn.scissor.left, c.clip.left) << c.w;
        EXPECT_EQ(drawn.scissor.top, c.clip.top) << c.w;
        EXPECT_EQ(drawn.scissor.right, c.clip.right) << c.w;
        EXPECT_EQ(drawn.scissor.bottom, c.clip.bottom) << c.w;
        EXPECT_EQ(d3d->lastDevice->presents, 1);
    }
}

struct DeviceProbe : QOR::CBaseObject
{
    DeviceProbe() : QOR::CBaseObject("probe") {}
    void OnDeviceLost() override { events += "lost "; }
    void OnRestore() override { events += "restore "; }
    std::string events;
};

TEST(EngineRender, ScenesHearOfDeviceResets)
{
    EngineScope scope;
    QOR::CGameEngine& e = scope.engine;
    d3d9::RecordingDirect3D* d3d = d3d9::CreateRecordingDirect3D();
    e.m_Render.m_D3D = d3d;
    // Added before RunStartUp so that it also hears the lost and restore pair sent when the device
    // is first made.
    auto* probe = new DeviceProbe();
    e.m_SceneManager.GetRoot()->AddChild(probe);
    e.m_SceneManager.Update(); // takes in the deferred add
    testing::internal::CaptureStdout();
    e.RunStartUp();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(probe->events, "lost restore ");
    // This level means the device is lost but may be reset now, so CheckDevice attempts a reset. A
    // failed attempt sends lost alone, and the next one sends lost again before its restore, so a
    // handler must accept two losses in a row.
    d3d->lastDevice->cooperativeLevel = D3DERR_DEVICENOTRESET;
    d3d->lastDevice->failReset = true;
    e.m_Render.CheckDevice();
    EXPECT_EQ(probe->events, "lost restore lost ");
    d3d->lastDevice->failReset = false;
    e.m_Render.CheckDevice();
    EXPECT_EQ(probe->events, "lost restore lost lost restore ");
}
} // namespace
