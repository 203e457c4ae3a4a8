/*
 * Runs the renderer without the engine. The constructor picks a GL or recording interface, hands
 * over the display metrics, creates the device and then the placeholder texture. A test queues
 * quads with DrawQuad, calls EndFrame to flush them and copy the back buffer, and then asks
 * PixelAt about that copy.
 */
#include "support/RenderHarness.h"

#include "d3d9/GlReadback.h"

#include <cmath>

namespace qortest
{
QOR::RenderSetup SetupForWindow(float width, float height, HWND window)
{
    QOR::RenderSetup setup;
    setup.windowSize = QOR::Vector(width, height);
    // Fits the 1024 x 768 design inside the window by height, or by width when that is too narrow.
    // An 800 x 768 window starts at scale 1, then falls to 0.78125, giving 800 x 600.
    float s = height / 768.0f;
    if (width / s < 1024.0f)
        s = width / 1024.0f;
    setup.scale = s;
    setup.scaledDesignSize = QOR::Vector(1024.0f * s, 768.0f * s);
    setup.window = window;
    return setup;
}

RenderHarness::RenderHarness(bool gl, float width, float height)
{
    mesh.Create(4, 6);
    if (gl)
    {
        window = std::make_unique<GlWindow>(static_cast<int>(width), static_cast<int>(height));
        render.m_D3D = Direct3DCreate9(D3D_SDK_VERSION);
    }
    else
    {
        recording = d3d9::CreateRecordingDirect3D();
        render.m_D3D = recording;
    }
    setup = SetupForWindow(width, height, window ? window->hwnd : nullptr);
    render.SetSetup(setup);
    render.CreateDevice();
    textures.CreatePlaceholderTexture();
}

RenderHarness::~RenderHarness()
{
    // The texture manager releases the placeholder and the renderer its device
    // and interface object when they go.
}

d3d9::RecordingDevice* RenderHarness::Recording() const
{
    return recording ? recording->lastDevice : nullptr;
}

void RenderHarness::DrawQuad(const QOR::Texture* texture, float x, float y, float w, float h, uint32_t color)
{
    QOR::Transform t;
    t.position = QOR::Vector(x, y);
    // The offset of minus half the size puts the quad's centre on (x, y).
    mesh.SetQuad(QOR::UVRect(), t, QOR::Vector(w, h), color, QOR::Vector(-w / 2, -h / 2));
    render.AddMesh(texture, mesh);
}

void RenderHarness::EndFrame()
{
    render.Flush(true);
    render.ForgetCurrentTexture();
    if (render.m_Device)
    {
        // Clipping that a test left on is switched off here, ahead of the second flush.
        render.m_Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        render.m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    }
    render.Flush(false);
    render.ForgetCurrentTexture();
    pixels.clear();
    d3d9::ReadBackBuffer(render.m_Device, pixels, pixelWidth, pixelHeight);
    render.EndFrame();
}

uint32_t RenderHarness::PixelAt(float x, float y)
{
    // Layout (0, 0) is the window's centre: pixel (512, 384) at 1024 x 768.
    float px = std::floor(setup.windowSize.x / 2 + x * setup.scale);
    float py = std::floor(setup.windowSize.y / 2 + y * setup.scale);
    // Before the first EndFrame the copy has no size, so this returns 0 too.
    if (px < 0 || py < 0 || px >= pixelWidth || py >= pixelHeight)
        return 0;
    return pixels[static_cast<size_t>(py) * pixelWidth + static_cast<size_t>(px)];
}
} // namespace qortest
