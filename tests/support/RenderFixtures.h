#pragma once
// Fixtures for the renderer's tests: PNG files made in memory and an
// offscreen GL window registered as an HWND.
#include "win32/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qortest
{
struct PngSpec
{
    int width = 1;
    int height = 1;
    int colorType = 6; // libpng colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;    // raw rows as libpng expects them for the type and depth
    std::vector<uint8_t> palette; // RGB triples for colour type 3
    std::vector<uint8_t> trns;    // tRNS chunk bytes (palette alphas, or the grey/RGB key as 16-bit values)
};

std::vector<uint8_t> MakePng(const PngSpec& spec);
// A width x height RGBA PNG filled with one colour.
std::vector<uint8_t> MakeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// An offscreen GL window registered as an HWND; null when SDL video is missing.
class GlWindow
{
public:
    GlWindow(int width, int height);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    HWND hwnd = nullptr;
};
} // namespace qortest
