#pragma once
// Inside platform/d3d9 only: the device over an OpenGL compatibility context
// in the SDL window behind the HWND. Every GL call is made on the thread that
// created the device. Frames are drawn straight into the window's own back
// buffer and shown by the swap; a framebuffer of our own (colour, depth and
// stencil of the back-buffer size) stands in only while the window cannot
// take the frame as it is (another size, no stencil bits), and
// Present then copies it to the window.
#include "d3d9/DeviceBase.h"

#include <thread>
#include <vector>

struct SDL_Window;

namespace d3d9
{
class GlDevice final : public DeviceBase
{
public:
    // Null when the window has no GL context to give or GL is too old.
    static GlDevice* Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& params);

    bool ReadPixels(std::vector<uint32_t>& pixels, UINT& width, UINT& height);
    double DrawSeconds() const { return m_DrawSeconds; }

protected:
    HRESULT DoClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT DoDraw(const DrawSource& source) override;
    HRESULT DoPresent() override;
    HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) override;

private:
    struct Target
    {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depthStencil = 0;
    };

    GlDevice(SDL_Window* window, void* context, const D3DPRESENT_PARAMETERS& params);
    ~GlDevice() override;

    bool MakeCurrent();
    bool SetSize(UINT width, UINT height);
    bool MakeTarget(Target& target, bool depthStencil);
    void DestroyTarget(Target& target);
    bool BeginFrame();
    bool MoveFrameToOwn();
    void DeletePending();
    void ApplyStates();
    void BindTexture();
    bool GatherQuads(const DrawSource& source);

    SDL_Window* m_Window;
    void* m_Context;
    std::thread::id m_Thread;
    UINT m_Width = 0;
    UINT m_Height = 0;
    bool m_WindowStencil = false; // the window has stencil bits of its own
    bool m_FrameOpen = false;     // drawn or cleared since the last Present
    bool m_Offscreen = false;     // this frame goes to m_Own rather than the window
    bool m_CopyValid = false;     // m_Copy holds the frame last presented from the window
    bool m_StencilKnown = false;  // every stencil value is m_StencilValue
    DWORD m_StencilValue = 0;
    Target m_Own;  // the stand-in back buffer
    Target m_Copy; // the last presented frame, kept for read-back
    double m_DrawSeconds = 0.0;
    std::vector<uint8_t> m_Quads; // GatherQuads' corners in GL_QUADS order
};
} // namespace d3d9
