#pragma once
// Fixtures for the renderer's tests: PNG files made in memory and an
// offscreen GL window registered as an HWND.
#include "png/PngCodec.h"
#include "win32/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qortest
{
using PngSpec = pngio::PngSpec;

std::vector<uint8_t> MakePng(const PngSpec& spec);
// A width x height RGBA PNG filled with one colour.
std::vector<uint8_t> MakeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// A width x height baseline JPEG filled with one colour.
std::vector<uint8_t> MakeSolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);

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
