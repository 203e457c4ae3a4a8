#include "support/RenderFixtures.h"

#include "d3d9/OffscreenWindow.h"

#include <png.h>

#include <cstring>

namespace qortest
{
namespace
{
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}
} // namespace

std::vector<uint8_t> MakePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.trns.empty())
    {
        if (spec.colorType == PNG_COLOR_TYPE_PALETTE)
        {
            png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        }
        else
        {
            png_color_16 key{};
            auto value = [&](size_t i) { return png_uint_16(spec.trns[i * 2] << 8 | spec.trns[i * 2 + 1]); };
            if (spec.colorType == PNG_COLOR_TYPE_GRAY)
                key.gray = value(0);
            else
            {
                key.red = value(0);
                key.green = value(1);
                key.blue = value(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.height);
    std::vector<uint8_t> data = spec.rows;
    data.resize(rowBytes * spec.height, 0);
    for (int y = 0; y < spec.height; ++y)
        rows[y] = data.data() + rowBytes * y;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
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
