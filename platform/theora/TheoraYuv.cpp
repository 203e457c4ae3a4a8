#include "theora/TheoraYuv.h"

#include <libyuv/convert_argb.h>
#include <libyuv/row.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{
// libyuv's BT.601 video-range matrix, with the blue gain it rounds down to
// 2.0 (128 / 64) put back to 2.016 (129 / 64): strong blues come out up to
// three levels dark otherwise, and within one level of the exact conversion
// this way. libyuv writes B, G, R(, A) bytes; R, G, B order comes from the
// mirrored (Y, V, U) matrix with the chroma planes swapped.
libyuv::YuvConstants Bt601(bool mirrored)
{
    libyuv::YuvConstants c;
    std::memcpy(&c, mirrored ? &libyuv::kYvuI601Constants : &libyuv::kYuvI601Constants, sizeof(c));
#if defined(__x86_64__) || defined(__i386__)
    for (uint8_t& coefficient : mirrored ? c.kUVToR : c.kUVToB)
        if (coefficient == 128)
            coefficient = 129;
#endif
    return c;
}

void Convert(const unsigned char* y, int yStride, const unsigned char* u, int uStride, const unsigned char* v,
             int vStride, int chromaFormat, unsigned char* out, int outStride, int width, int height,
             TheoraOutputMode mode)
{
    static const libyuv::YuvConstants kMirrored = Bt601(true);
    static const libyuv::YuvConstants kStraight = Bt601(false);
    const libyuv::YuvConstants* m = &kMirrored;
    const bool rgba = mode != TH_RGB;
    if (mode == TH_BGRA)
    {
        m = &kStraight;
        std::swap(u, v);
        std::swap(uStride, vStride);
    }
    if (chromaFormat == TH_PF_420)
    {
        if (rgba)
            libyuv::I420ToARGBMatrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
        else
            libyuv::I420ToRGB24Matrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
    }
    else if (chromaFormat == TH_PF_422)
    {
        if (rgba)
            libyuv::I422ToARGBMatrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
        else
            libyuv::I422ToRGB24Matrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
    }
    else if (rgba)
        libyuv::I444ToARGBMatrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
    else
        libyuv::I444ToRGB24Matrix(y, yStride, v, vStride, u, uStride, out, outStride, m, width, height);
}
} // namespace

void TheoraConvertToRgb(const th_ycbcr_buffer planes, const th_info& info, unsigned char* out, int stride,
                        TheoraOutputMode mode)
{
    const int xdec = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int ydec = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int bpp = TheoraBytesPerPixel(mode);
    const int px = static_cast<int>(info.pic_x);
    const int py = static_cast<int>(info.pic_y);
    const int w = static_cast<int>(info.pic_width);
    const int h = static_cast<int>(info.pic_height);
    // libyuv starts its chroma pairs at the first pixel and row; a picture
    // that starts between two is converted from the pair's start and cut.
    const int skipX = px & xdec;
    const int skipY = py & ydec;
    const int x0 = px - skipX;
    const int y0 = py - skipY;
    const int cw = w + skipX;
    const int ch = h + skipY;
    const unsigned char* y = planes[0].data + static_cast<long>(y0) * planes[0].stride + x0;
    const unsigned char* u = planes[1].data + static_cast<long>(y0 >> ydec) * planes[1].stride + (x0 >> xdec);
    const unsigned char* v = planes[2].data + static_cast<long>(y0 >> ydec) * planes[2].stride + (x0 >> xdec);
    if (skipX == 0 && skipY == 0)
    {
        Convert(y, planes[0].stride, u, planes[1].stride, v, planes[2].stride, info.pixel_fmt, out,
                stride * bpp, w, h, mode);
        return;
    }
    std::vector<unsigned char> scratch(static_cast<size_t>(cw) * ch * bpp);
    Convert(y, planes[0].stride, u, planes[1].stride, v, planes[2].stride, info.pixel_fmt, scratch.data(),
            cw * bpp, cw, ch, mode);
    for (int row = 0; row < h; ++row)
        std::memcpy(out + static_cast<long>(row) * stride * bpp,
                    scratch.data() + (static_cast<size_t>(row + skipY) * cw + skipX) * bpp,
                    static_cast<size_t>(w) * bpp);
}
