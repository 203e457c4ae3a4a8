#include "theora/TheoraYuv.h"

#include <algorithm>

namespace
{
inline unsigned char Clamp255(int v)
{
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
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

    // Fixed point with 16 fractional bits: 1.164 (Y-16), 1.596 Cr, 0.813 Cr, 0.391 Cb, 2.018 Cb.
    constexpr int kY = 76309, kRV = 104597, kGV = 53279, kGU = 25675, kBU = 132201;
    constexpr int kRound = 1 << 15;
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* rowY = planes[0].data + static_cast<long>(py + y) * planes[0].stride + px;
        const long cy = static_cast<long>((py + y) >> ydec);
        const unsigned char* rowU = planes[1].data + cy * planes[1].stride;
        const unsigned char* rowV = planes[2].data + cy * planes[2].stride;
        unsigned char* dst = out + static_cast<long>(y) * stride * bpp;
        for (int x = 0; x < w; ++x)
        {
            const int cx = (px + x) >> xdec;
            const int yy = (rowY[x] - 16) * kY;
            const int u = rowU[cx] - 128;
            const int v = rowV[cx] - 128;
            dst[0] = Clamp255((yy + kRV * v + kRound) >> 16);
            dst[1] = Clamp255((yy - kGV * v - kGU * u + kRound) >> 16);
            dst[2] = Clamp255((yy + kBU * u + kRound) >> 16);
            if (bpp == 4)
                dst[3] = 255;
            dst += bpp;
        }
    }
}
