#pragma once
// Pixel tests and tools read the back buffer of an OpenGL device through this.
#include "d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace d3d9
{
// Rows top first, each pixel 0xAARRGGBB. False for devices that are not OpenGL ones.
bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height);
} // namespace d3d9
