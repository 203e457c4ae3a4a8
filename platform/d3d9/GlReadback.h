#pragma once
// Pixel tests, tools and benchmarks look into an OpenGL device through this.
#include "d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace d3d9
{
// The frame being drawn, or else the one presented last. Rows top first, each
// pixel 0xAARRGGBB. False for devices that are not OpenGL ones.
bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height);

// A window's back buffer is undefined once swapped. With this on, every GL
// device copies each frame aside before its swap, so a read after Present
// sees what was presented; for tests and tools, never the game. Off at start.
void KeepPresentedFrames(bool keep);

// Seconds the device has spent inside GL draw calls (the driver's vertex work
// and any wait on the rasterizer), so that a benchmark can tell them from its own.
double DrawCallSeconds(IDirect3DDevice9* device);
} // namespace d3d9
