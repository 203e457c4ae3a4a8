#pragma once
// Inside platform/ only: how the window layer and the Direct3D layer share the
// SDL window behind an HWND. The engine never includes this.
#include "win32/WinTypes.h"

struct SDL_Window;

namespace win32
{
// The SDL window of a window made by CreateWindowExW (or registered below); null for others.
SDL_Window* SdlWindowFromHwnd(HWND hwnd);
// Registers a window that was created straight through SDL (tests, tools) and
// returns its handle; the same window always gives the same handle.
HWND HwndFromSdlWindow(SDL_Window* window);
// Forgets a handle; the SDL window itself is not destroyed.
void ForgetHwnd(HWND hwnd);
} // namespace win32
