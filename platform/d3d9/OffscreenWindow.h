#pragma once
// A hidden GL-capable window registered as an HWND, for pixel tests, benchmarks
// and tools that draw without the engine's main window.
#include "win32/WinTypes.h"

namespace d3d9
{
// Null when SDL video cannot start. The window lives until DestroyOffscreenWindow;
// SDL video, once started here, stays started.
HWND CreateOffscreenWindow(int width, int height);
void DestroyOffscreenWindow(HWND window);
} // namespace d3d9
