#pragma once
// A renderer on a device of its own, without the engine: either the GL device
// in an offscreen window (pixel tests) or the recording stand-in.
#include "QOR/render/CRender.h"
#include "QOR/render/CStencilClip.h"
#include "QOR/render/CTextureManager.h"
#include "support/RenderFixtures.h"

#include "d3d9/RecordingDevice.h"

#include <memory>
#include <vector>

namespace qortest
{
// The display metrics for a window size, as the engine computes them.
QOR::RenderSetup SetupForWindow(float width, float height, HWND window);

struct RenderHarness
{
    // gl: a real device in an offscreen window of that size; else the recording one.
    RenderHarness(bool gl, float width = 1024.0f, float height = 768.0f);
    ~RenderHarness();

    bool Ready() const { return render.CanDraw(); }
    d3d9::RecordingDevice* Recording() const;

    // A quad of the given size centred on a layout point.
    void DrawQuad(const QOR::Texture* texture, float x, float y, float w, float h,
                  uint32_t color = 0xFFFFFFFF);
    // Frame end as the engine does it, without Present; then reads the back buffer.
    void EndFrame();
    // 0xAARRGGBB at a layout point (GL only; 0 outside the window).
    uint32_t PixelAt(float x, float y);

    std::unique_ptr<GlWindow> window;
    d3d9::RecordingDirect3D* recording = nullptr;
    QOR::CRender render;
    QOR::CTextureManager textures{&render};
    QOR::CStencilClip stencil{&render, &textures};
    QOR::RenderSetup setup;
    QOR::CMesh mesh;
    std::vector<uint32_t> pixels;
    UINT pixelWidth = 0;
    UINT pixelHeight = 0;
};
} // namespace qortest
