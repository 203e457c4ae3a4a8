/*
 * Recognises an image in memory by its first bytes and reads its header, or its header and pixels,
 * through one path. Decode sends PNG and JPEG data to their decoders and leaves the rest to
 * DecodeBmp; a null pixel pointer asks for the header alone. Results are built in locals and
 * handed over on success, so a failed call leaves the caller's header and pixels as they were.
 * libjpeg's fatal errors come back as false by a long jump.
 */
#include "d3d9/ImageCodecs.h"

#include "png/PngCodec.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace d3d9
{
namespace
{
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size is checked first, so short input is never read past its end.
bool IsPng(const uint8_t* data, size_t size)
{
    return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool Png(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>* pixels)
{
    pngio::PngImage image;
    bool ok = pixels ? pngio::DecodePng(data, size, image, pngio::ChannelOrder::Bgr, true)
                     : pngio::ReadPngHeader(data, size, image);
    if (!ok)
        return false;
    header.kind = ImageKind::Png;
    header.width = unsigned(image.width);
    header.height = unsigned(image.height);
    header.hasAlpha = image.hasAlpha;
    if (pixels)
        pixels->swap(image.pixels);
    return true;
}

// manager has to stay the first member: libjpeg knows only its address, and JpegFail casts that
// back to the whole struct.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default ends the process. The jump lands in
// whichever of JpegHeader or JpegRows called setjmp last, so libjpeg calls that can fail belong
// inside those two.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Swallows warnings and trace messages; data that causes only warnings goes on decoding.
void JpegQuiet(j_common_ptr, int) {}

// Only plain data lives across the jump; the pixel buffer is sized before it.
bool JpegRows(jpeg_decompress_struct& info, JpegError& error, uint8_t* rgb, size_t rowBytes)
{
    if (setjmp(error.jump))
        return false;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
    {
        // output_scanline advances with each row read, so rows land top first, one rowBytes apart.
        JSAMPROW row = rgb + size_t(info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool JpegHeader(jpeg_decompress_struct& info, JpegError& error, const uint8_t* data, size_t size)
{
    if (setjmp(error.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Set after jpeg_read_header, which fills in the default output format, and before
    // decompression starts.
    info.out_color_space = JCS_RGB;
    return true;
}

bool Jpeg(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>* pixels)
{
    jpeg_decompress_struct info;
    JpegError error;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to free if creation itself
    // fails.
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    bool ok = JpegHeader(info, error, data, size);
    // Checked before the buffers are sized from these dimensions.
    if (ok && (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
               info.image_height > kMaxImageSide))
        ok = false;
    if (ok)
    {
        header.kind = ImageKind::Jpeg;
        header.width = info.image_width;
        header.height = info.image_height;
        header.hasAlpha = false;
    }
    if (ok && pixels)
    {
        size_t rowBytes = size_t(info.image_width) * 3;
        std::vector<uint8_t> rgb(rowBytes * info.image_height);
        ok = JpegRows(info, error, rgb.data(), rowBytes);
        if (ok)
        {
            pixels->assign(size_t(info.image_width) * info.image_height * 4, 0);
            // Turns three RGB bytes into four in the order B, G, R, A: 10, 20, 30 becomes 30, 20,
            // 10, 255.
            for (size_t i = 0, n = size_t(info.image_width) * info.image_height; i < n; ++i)
            {
                (*pixels)[i * 4 + 0] = rgb[i * 3 + 2];
                (*pixels)[i * 4 + 1] = rgb[i * 3 + 1];
                (*pixels)[i * 4 + 2] = rgb[i * 3 + 0];
                (*pixels)[i * 4 + 3] = 255;
            }
        }
    }
    // Reached on success and failure alike, so libjpeg's memory is released either way.
    jpeg_destroy_decompress(&info);
    return ok;
}

bool Decode(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>* pixels)
{
    if (!data || size == 0)
        return false;
    ImageHeader result;
    bool ok = false;
    if (IsPng(data, size))
        ok = Png(data, size, result, pixels);
    else if (IsJpeg(data, size))
        ok = Jpeg(data, size, result, pixels);
    else
        ok = DecodeBmp(data, size, result, pixels);
    if (ok)
        header = result;
    return ok;
}
} // namespace

bool ReadImageHeader(const uint8_t* data, size_t size, ImageHeader& header)
{
    return Decode(data, size, header, nullptr);
}

bool DecodeImage(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> decoded;
    if (!Decode(data, size, header, &decoded))
        return false;
    pixels.swap(decoded);
    return true;
}
} // namespace d3d9
