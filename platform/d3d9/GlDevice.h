#pragma once
// Inside platform/d3d9 only: the device over an OpenGL compatibility context
// in the SDL window behind the HWND. Every GL call is made on the thread that
// created the device; drawing goes to our own framebuffer (colour, depth and
// stencil of the back-buffer size), which Present copies to the window.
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

protected:
    HRESULT DoClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT DoDraw(const DrawSource& source) override;
    HRESULT DoPresent() override;
    HRESULT DoReset(const D3DPRESENT_PARAMETERS& params) override;

private:
    GlDevice(SDL_Window* window, void* context, const D3DPRESENT_PARAMETERS& params);
    ~GlDevice() override;

    bool MakeCurrent();
    bool CreateTarget(UINT width, UINT height);
    void DestroyTarget();
    void DeletePending();
    void ApplyStates();
    void BindTexture();

    SDL_Window* m_Window;
    void* m_Context;
    std::thread::id m_Thread;
    unsigned m_Framebuffer = 0;
    unsigned m_ColorBuffer = 0;
    unsigned m_DepthStencil = 0;
    UINT m_Width = 0;
    UINT m_Height = 0;
};
} // namespace d3d9
