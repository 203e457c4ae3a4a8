/*
 * Reads and writes PNG images in memory through libpng. Decoding checks the signature, lets
 * ReadHeader set up the conversion to 8-bit colour rows, then lets ReadRows fill a buffer sized
 * from that result. Encoding runs in WriteAll, which appends the file to a vector. libpng reports
 * errors by longjmp, so each phase sets its own jump point and turns a jump into false, while the
 * outer function owns the buffers and frees the libpng structures.
 */
#include "png/PngCodec.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <utility>

namespace pngio
{
namespace
{
// Position never passes size, so size - position cannot wrap below zero.
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to position, which could overflow for a huge
    // count.
    if (count > source->size - source->position)
        png_error(png, "read past the end of the data");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. Jumping straight back also skips the
// default handler's message on stderr.
void RaiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// The vector already holds the bytes, so there is nothing to flush.
void NoFlush(png_structp) {}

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
    bool hasAlpha = false;
    size_t rowBytes = 0;
};

// Each libpng phase has its own jump point; false on any libpng error.
bool ReadHeader(DecodeState& s, MemorySource& source, ChannelOrder order, bool opaqueAlpha)
{
    // The jump target must be in a function that is still running, so this one serves only the
    // calls below and ReadRows sets its own.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &source, ReadFromMemory);
    // Decode has already checked these 8 bytes and starts the source behind them.
    png_set_sig_bytes(s.png, 8);
    // Set before png_read_info, so an oversized image fails there, before a pixel buffer is
    // allocated.
    png_set_user_limits(s.png, kMaxImageSide, kMaxImageSide);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);
    bool trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    // Taken from the file's own colour type and tRNS chunk, so a filler alpha added below does not
    // count.
    s.hasAlpha = (s.colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;

    // These calls only register conversions; libpng applies them as rows are read. Stripping keeps
    // the high byte, so 0x12FF becomes 0x12.
    if (s.bitDepth == 16)
        png_set_strip_16(s.png);
    if (s.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY && s.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY || s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    if (trns)
        png_set_tRNS_to_alpha(s.png);
    // Gives opaque files a fourth byte of 255, so callers that ask for it get 4 bytes per pixel
    // either way.
    if (opaqueAlpha && !s.hasAlpha)
        png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    if (order == ChannelOrder::Bgr)
        png_set_bgr(s.png);
    // Must precede png_read_update_info, so png_read_image can merge the passes of an interlaced
    // file.
    png_set_interlace_handling(s.png);
    // Applies the registered conversions to info. Only after this do channels and row bytes
    // describe the output: a palette image 100 wide with tRNS has 400 bytes per row.
    png_read_update_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);
    s.channels = png_get_channels(s.png, s.info);
    s.rowBytes = png_get_rowbytes(s.png, s.info);
    // Dividing first proves that rowBytes * height, computed in Decode, fits in size_t.
    if (s.width == 0 || s.height == 0 || s.rowBytes == 0 ||
        s.rowBytes > std::numeric_limits<size_t>::max() / s.height)
        return false;
    return true;
}

bool ReadRows(DecodeState& s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_image(s.png, s.rows);
    return true;
}

// Reads the header and, when pixels is given, the image.
bool Decode(const uint8_t* data, size_t size, PngImage& out, std::vector<uint8_t>* pixels, ChannelOrder order,
            bool opaqueAlpha)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    DecodeState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    MemorySource source{data, size, 8};
    // Lives here rather than in ReadRows, so a jump there does not skip its destructor.
    std::vector<png_bytep> rows;
    bool ok = state.info && ReadHeader(state, source, order, opaqueAlpha);
    if (ok && pixels)
    {
        pixels->resize(state.rowBytes * state.height);
        rows.resize(state.height);
        for (png_uint_32 y = 0; y < state.height; ++y)
            rows[y] = pixels->data() + state.rowBytes * y;
        state.rows = rows.data();
        ok = ReadRows(state);
    }
    // Reached after success and after a caught libpng error alike; out is filled only after this,
    // when ok holds.
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    if (!ok)
        return false;
    out.width = static_cast<int>(state.width);
    out.height = static_cast<int>(state.height);
    out.channels = state.channels;
    out.hasAlpha = state.hasAlpha;
    out.rowBytes = state.rowBytes;
    return true;
}

void SetTransparency(png_structp png, png_infop info, const PngSpec& spec)
{
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE)
    {
        // For a palette image, trns holds one alpha byte per entry, starting at entry 0.
        png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        return;
    }
    png_color_16 key{};
    // Joins two bytes, high one first: 0x01, 0x2C gives 300. A pair missing from trns counts as 0.
    auto value = [&](size_t i)
    { return i * 2 + 1 < spec.trns.size() ? png_uint_16(spec.trns[i * 2] << 8 | spec.trns[i * 2 + 1]) : 0; };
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

// Objects with destructors stay out of the frame that may jump.
bool WriteAll(png_structp png, png_infop info, const PngSpec& spec, std::vector<uint8_t>& out,
              std::vector<uint8_t>& data, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    std::vector<png_color> palette;
    // Takes whole triples only: 7 bytes give two colours and the last byte is ignored.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.trns.empty())
        SetTransparency(png, info, spec);
    // Header, palette and transparency must be set by now, since this writes the chunks that
    // precede the image data.
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    data = spec.rows;
    // Short input is padded with zero bytes and surplus is cut, so every row pointer below stays
    // inside data.
    data.resize(rowBytes * size_t(spec.height), 0);
    rows.resize(size_t(spec.height));
    for (int y = 0; y < spec.height; ++y)
        rows[size_t(y)] = data.data() + rowBytes * size_t(y);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}
} // namespace

bool ReadPngHeader(const uint8_t* data, size_t size, PngImage& header)
{
    // Decoded into a local, so the caller's header keeps its old value on failure.
    PngImage read;
    if (!Decode(data, size, read, nullptr, ChannelOrder::Bgr, false))
        return false;
    header = std::move(read);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, PngImage& out, ChannelOrder order, bool opaqueAlpha)
{
    PngImage read;
    if (!Decode(data, size, read, &read.pixels, order, opaqueAlpha))
        return false;
    out = std::move(read);
    return true;
}

std::vector<uint8_t> EncodePng(const PngSpec& spec)
{
    if (spec.width <= 0 || spec.height <= 0)
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> out;
    std::vector<uint8_t> data;
    std::vector<png_bytep> rows;
    bool ok = info && WriteAll(png, info, spec, out, data, rows);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Drops bytes written before the error, so an empty result means failure and no partial file
    // gets out.
    if (!ok)
        out.clear();
    return out;
}

std::vector<uint8_t> EncodeRgbaPng(int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba)
        return {};
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    // Expects rows without padding: a 2 by 3 image reads 24 bytes from rgba.
    spec.rows.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return EncodePng(spec);
}
} // namespace pngio
