#include "PngFile.h"

#include "FileUtil.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace datagen
{
namespace
{
void OnPngError(png_structp png, png_const_charp message)
{
    // libpng must not return from here; the message travels as an exception
    // through the C frames, which hold no C++ objects.
    (void)png;
    throw std::runtime_error(std::string("png: ") + message);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

struct ReadSource
{
    const std::vector<uint8_t>* bytes;
    size_t position;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (length > src->bytes->size() - src->position)
        png_error(png, "truncated file");
    std::memcpy(data, src->bytes->data() + src->position, length);
    src->position += length;
}
} // namespace

std::vector<uint8_t> EncodePng(const Image& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("png: out of memory");
    }
    try
    {
        png_set_write_fn(png, &out, AppendBytes, FlushNothing);
        png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 6);
        png_write_info(png, info);
        for (int y = 0; y < image.Height(); ++y)
            png_write_row(png, image.Pixels().data() + static_cast<size_t>(y) * image.Width() * 4);
        png_write_end(png, nullptr);
    }
    catch (...)
    {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

void WritePng(const std::string& path, const Image& image)
{
    WriteFileBytes(path, EncodePng(image));
}

Image DecodePng(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw std::runtime_error("png: not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("png: out of memory");
    }
    Image image;
    try
    {
        ReadSource src{&bytes, 0};
        png_set_read_fn(png, &src, ReadBytes);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
        image = Image(w, h);
        std::vector<png_bytep> rows(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            rows[y] = image.Pixels().data() + static_cast<size_t>(y) * w * 4;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    }
    catch (...)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

Image ReadPng(const std::string& path)
{
    return DecodePng(ReadFileBytes(path));
}
} // namespace datagen
