#include "support/RenderFixtures.h"

#include "d3d9/OffscreenWindow.h"

namespace qortest
{
std::vector<uint8_t> MakePng(const PngSpec& spec)
{
    return pngio::EncodePng(spec);
}

std::vector<uint8_t> MakeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {r, g, b, a});
    return MakePng(spec);
}

GlWindow::GlWindow(int width, int height) : hwnd(d3d9::CreateOffscreenWindow(width, height)) {}

GlWindow::~GlWindow()
{
    d3d9::DestroyOffscreenWindow(hwnd);
}
} // namespace qortest
