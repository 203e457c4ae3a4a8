/*
 * Decodes a PNG held in memory into 8-bit pixels through libpng. DecodePng owns the libpng
 * structures and buffers and runs two phases, ReadHeader and then ReadRows, because the row buffer
 * can be sized only once the header and its transformations are known. A libpng error jumps back
 * into the running phase, which returns false, and DecodePng then cleans up on the one path shared
 * with success.
 */
#include "QOR/render/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <utility>

namespace QOR
{
namespace
{
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // position starts at 8 and never passes size, so the subtraction cannot wrap, whereas position
    // + count could. png_error does not return, so the copy is not reached on a short read.
    if (count > source->size - source->position)
        png_error(png, "read past the end of the data");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}
void RaiseError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler never returns; this lands at the setjmp of the phase
    // that is running, and the message is dropped.
    png_longjmp(png, 1);
}

// Everything that must survive a longjmp lives here, outside the jumping frame.
struct DecodeState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int channels = 0;
    size_t rowBytes = 0;
};

// Each libpng phase has its own jump point; false on any libpng error.
bool ReadHeader(DecodeState& s, MemorySource& source)
{
    // The jump point is valid only while this function is active, so ReadRows has to set its own.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &source, ReadFromMemory);
    // The source starts at offset 8, so libpng is told that the signature is already consumed; the
    // two must agree or chunks are read from the wrong place.
    png_set_sig_bytes(s.png, 8);
    png_set_user_limits(s.png, kMaxImageSide, kMaxImageSide);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);

    if (s.bitDepth == 16)
        png_set_strip_16(s.png);
    if (s.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY && s.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY || s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s.png);
    png_set_bgr(s.png);
    png_set_interlace_handling(s.png);
    // Applies the transformations to info, so the values are fetched again: a row of 100 8-bit
    // palette pixels grows from 100 bytes to 300, or 400 with transparency.
    png_read_update_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);
    s.channels = png_get_channels(s.png, s.info);
    s.rowBytes = png_get_rowbytes(s.png, s.info);
    // Guarantees that rowBytes * height, the buffer size computed in DecodePng, does not overflow.
    if (s.width == 0 || s.height == 0 || s.rowBytes == 0 ||
        s.rowBytes > std::numeric_limits<size_t>::max() / s.height)
        return false;
    return true;
}

bool ReadRows(DecodeState& s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    // Interlaced images are read in several passes over the same rows, so the row pointers must
    // stay valid until this returns.
    png_read_image(s.png, s.rows);
    return true;
}
} // namespace

bool DecodePng(const uint8_t* data, size_t size, PngImage& out)
{
    if (!data || size < 8)
        return false;
    DecodeState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    MemorySource source{data, size, 8};
    // Both buffers live outside the functions that libpng jumps out of, so their destructors run
    // normally after an error.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    bool ok = state.info && ReadHeader(state, source);
    if (ok)
    {
        pixels.resize(state.rowBytes * state.height);
        rows.resize(state.height);
        for (png_uint_32 y = 0; y < state.height; ++y)
            rows[y] = pixels.data() + state.rowBytes * y;
        state.rows = rows.data();
        ok = ReadRows(state);
    }
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    if (!ok)
        return false;
    out.width = static_cast<int>(state.width);
    out.height = static_cast<int>(state.height);
    out.bitDepth = state.bitDepth;
    out.colorType = state.colorType;
    out.channels = state.channels;
    out.rowBytes = state.rowBytes;
    out.pixels = std::move(pixels);
    return true;
}
} // namespace QOR
