#include "d3d9/OffscreenWindow.h"

#include "win32/SdlBridge.h"

#include <SDL.h>

namespace d3d9
{
HWND CreateOffscreenWindow(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace d3d9
