#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CCursorObject.h"

#include "d3d9/GlReadback.h"
#include "d3d9/RecordingDevice.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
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

TEST(EngineRender, StartUpMakesTheDeviceAndAFrameClipsToTheLayoutArea)
{
    EngineScope scope;
    QOR::CGameEngine& e = scope.engine;
    testing::internal::CaptureStdout();
    e.RunStartUp();
    std::string out = testing::internal::GetCapturedStdout();
    if (!e.m_Render.CanDraw())
        QOR_SKIP_OR_FAIL("no OpenGL device: " << out);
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
    // The mask rectangle is drawn with the placeholder but never shows.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0xFF000000u; }));
    DWORD stencil = TRUE;
    e.m_Render.m_Device->GetRenderState(D3DRS_STENCILENABLE, &stencil);
    EXPECT_EQ(stencil, DWORD(FALSE));
    EXPECT_EQ(e.m_Render.m_TotalDrawCalls, 1);
}

TEST(EngineRender, WithoutADeviceTheFrameDoesNothing)
{
    EngineScope scope;
    QOR::CGameEngine& e = scope.engine;
    d3d9::RecordingDirect3D* d3d = d3d9::CreateRecordingDirect3D();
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
    struct Case
    {
        float w, h, maskW, maskH;
    };
    for (const Case& c : {Case{1024, 768, 1024, 768}, Case{1366, 768, 1366, 766}, Case{800, 600, 1024, 768}})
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
        e.Render();
        const auto& draws = d3d->lastDevice->draws;
        ASSERT_GE(draws.size(), 1u) << c.w;
        const auto& mask = draws[0];
        EXPECT_EQ(mask.renderStates[D3DRS_STENCILFUNC], DWORD(D3DCMP_NEVER));
        EXPECT_EQ(mask.texture, e.m_TextureManager->GetPlaceholder().texture);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : mask.vertices)
        {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_FLOAT_EQ(maxX - minX, c.maskW) << c.w;
        EXPECT_FLOAT_EQ(maxY - minY, c.maskH) << c.w;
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
    auto* probe = new DeviceProbe();
    e.m_SceneManager.GetRoot()->AddChild(probe);
    e.m_SceneManager.Update(); // takes in the deferred add
    testing::internal::CaptureStdout();
    e.RunStartUp();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(probe->events, "lost restore ");
    d3d->lastDevice->cooperativeLevel = D3DERR_DEVICENOTRESET;
    d3d->lastDevice->failReset = true;
    e.m_Render.CheckDevice();
    EXPECT_EQ(probe->events, "lost restore lost ");
    d3d->lastDevice->failReset = false;
    e.m_Render.CheckDevice();
    EXPECT_EQ(probe->events, "lost restore lost lost restore ");
}
} // namespace
