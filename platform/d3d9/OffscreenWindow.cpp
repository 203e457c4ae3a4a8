#include "d3d9/OffscreenWindow.h"

#include "win32/SdlBridge.h"

#include <SDL.h>

namespace d3d9
{
HWND CreateOffscreenWindow(int width, int height)
{
    // Without a display (CI, benchmarks) the offscreen driver still gives GL;
    // a driver named in the environment wins over this default.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // One extra reference on the GL library, never given back: SDL unloads it
    // with the last GL window, and the driver's remaining allocations then
    // show as leaks of an unknown module.
    static bool glPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glPinned;
    // No depth or stencil, as the game's windows: the device clips with the
    // scissor and takes its own stencil only for a frame that needs one.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GL_ResetAttributes();
    if (!window)
        window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return win32::HwndFromSdlWindow(window);
}

void DestroyOffscreenWindow(HWND hwnd)
{
    SDL_Window* window = win32::SdlWindowFromHwnd(hwnd);
    if (!window)
        return;
    win32::ForgetHwnd(hwnd);
    SDL_DestroyWindow(window);
    // SDL video stays up, for the same reason.
}
} // namespace d3d9
