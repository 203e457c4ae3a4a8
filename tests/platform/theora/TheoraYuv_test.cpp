/*
 * Measures TheoraConvertToRgb against a slow per-pixel reference and allows a difference of one
 * step per colour channel. ExactRgb gives the reference and WorstDifference walks the picture area
 * in each output mode, while the tests differ in where the planes come from: a full colour sweep,
 * random noise, or the first frame of an encoded clip. Planes and InfoFor build the decoder's
 * structures by hand, and WithFirstFrame gets them from a real decoder. WorstDifference trusts the
 * picture rectangle to lie inside the frame and does not check it.
 */
#include "support/TheoraFixture.h"
#include "theora/TheoraYuv.h"

#include <gtest/gtest.h>

#include <theora/theoradec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace qortest;

namespace
{
// BT.601 video range in 16-bit fixed point, rounded: the conversion the
// player has always made, kept here as the measure of the fast one.
void ExactRgb(int y, int cb, int cr, int rgb[3])
{
    // Each factor is the real coefficient times 65536, so 76309 stands for about 1.164. Adding
    // kRound before the shift rounds to the nearest value: y = 235 with neutral chroma gives (219
    // * 76309 + 32768) >> 16 = 255, and y = 16 gives 0.
    constexpr int kY = 76309, kRV = 104597, kGV = 53279, kGU = 25675, kBU = 132201, kRound = 1 << 15;
    const int yy = (y - 16) * kY, u = cb - 128, v = cr - 128;
    // Levels outside the video range leave 0 to 255 and must be clamped: y = 0 with neutral chroma
    // comes to -19 before the clamp.
    rgb[0] = std::clamp((yy + kRV * v + kRound) >> 16, 0, 255);
    rgb[1] = std::clamp((yy - kGV * v - kGU * u + kRound) >> 16, 0, 255);
    rgb[2] = std::clamp((yy + kBU * u + kRound) >> 16, 0, 255);
}

// Converts in both output modes and compares every picture pixel with the
// exact conversion of the planes; returns the largest difference.
int WorstDifference(const th_ycbcr_buffer planes, const th_info& info)
{
    // The shifts that turn a luma position into a chroma position: 4:2:0 halves both axes, 4:2:2
    // only the columns, 4:4:4 neither.
    const int xdec = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int ydec = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int w = int(info.pic_width), h = int(info.pic_height);
    int worst = 0;
    for (TheoraOutputMode mode : {TH_RGB, TH_RGBA, TH_BGRA})
    {
        const int bpp = TheoraBytesPerPixel(mode);
        const bool bgr = mode == TH_BGRA;
        const int stride = w + 3; // rows wider than the picture stay untouched past it
        // The stride counts pixels, hence the factor bpp. The fill value 7 marks bytes nobody
        // wrote, and the check below looks for it in the three spare pixels of each row.
        std::vector<unsigned char> out(size_t(stride) * h * bpp, 7);
        TheoraConvertToRgb(planes, info, out.data(), stride, mode);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < stride; ++x)
            {
                const unsigned char* p = &out[(size_t(y) * stride + x) * bpp];
                if (x >= w)
                {
                    EXPECT_EQ(p[0], 7) << "written past the picture at " << x << "," << y;
                    continue;
                }
                // The picture offset has to be added before the chroma shift. With pic_x = 3 in
                // 4:2:0, pixel 0 is frame column 3 and uses chroma column 1, while pixel 1 is
                // column 4 and already uses chroma column 2.
                const int fx = int(info.pic_x) + x, fy = int(info.pic_y) + y;
                int rgb[3];
                ExactRgb(planes[0].data[fy * planes[0].stride + fx],
                         planes[1].data[(fy >> ydec) * planes[1].stride + (fx >> xdec)],
                         planes[2].data[(fy >> ydec) * planes[2].stride + (fx >> xdec)], rgb);
                // The reference is in R, G, B order, so for TH_BGRA the index is mirrored: red (c
                // = 0) is read from p[2].
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(p[bgr ? 2 - c : c] - rgb[c]));
                if (bpp == 4 && p[3] != 255)
                    ADD_FAILURE() << "alpha " << int(p[3]) << " at " << x << "," << y;
            }
    }
    return worst;
}

// Planes of a frame of the given size, filled by the caller.
struct Planes
{
    // Chroma sizes round up, so an odd luma width of 5 gives (5 + 1) >> 1 = 3 chroma columns. The
    // buffer entries point into the vectors, so a copied Planes would still refer to the bytes of
    // the original.
    Planes(int width, int height, int format)
    {
        const int xdec = format == TH_PF_444 ? 0 : 1, ydec = format == TH_PF_420 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
        {
            const int w = i == 0 ? width : (width + xdec) >> xdec;
            const int h = i == 0 ? height : (height + ydec) >> ydec;
            bytes[i].assign(size_t(w + 5) * h, 0); // a stride wider than the row
            buffer[i].width = w;
            buffer[i].height = h;
            buffer[i].stride = w + 5;
            buffer[i].data = bytes[i].data();
        }
    }
    std::vector<unsigned char> bytes[3];
    th_ycbcr_buffer buffer;
};

th_info InfoFor(int format, int frameW, int frameH, int picX, int picY, int picW, int picH)
{
    th_info info;
    // Sets the defaults of the fields that are not assigned below.
    th_info_init(&info);
    info.pixel_fmt = th_pixel_fmt(format);
    info.frame_width = ogg_uint32_t(frameW);
    info.frame_height = ogg_uint32_t(frameH);
    info.pic_x = ogg_uint32_t(picX);
    info.pic_y = ogg_uint32_t(picY);
    info.pic_width = ogg_uint32_t(picW);
    info.pic_height = ogg_uint32_t(picH);
    return info;
}

// Decodes the first frame of an Ogg Theora clip and hands its planes on.
bool WithFirstFrame(const std::vector<unsigned char>& bytes,
                    const std::function<void(const th_ycbcr_buffer, const th_info&)>& use)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole clip goes in as one block, so the page loop never has to refill the sync buffer
    // and ends when pageout finds no further page.
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, long(bytes.size()));
    th_info info;
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_stream_state stream;
    bool streaming = false, done = false;
    ogg_page page;
    while (!done && ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!streaming)
        {
            // A stream state is tied to one serial number, which is known only once the first page
            // is there.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streaming = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (!done && ogg_stream_packetout(&stream, &packet) == 1)
        {
            if (!decoder)
            {
                // The call gives a positive value for a header, a negative one for an error, and 0
                // at the first video packet. That packet is not used up by the call, so it falls
                // through and is decoded below.
                if (th_decode_headerin(&info, &comment, &setup, &packet) != 0)
                    continue; // a header, or not Theora at all
                decoder = th_decode_alloc(&info, setup);
                if (!decoder)
                    break;
            }
            th_ycbcr_buffer planes;
            if (th_decode_packetin(decoder, &packet, nullptr) == 0 &&
                th_decode_ycbcr_out(decoder, planes) == 0)
            {
                // The planes belong to the decoder, so the callback has to run before the decoder
                // is freed.
                use(planes, info);
                done = true;
            }
        }
    }
    if (decoder)
        th_decode_free(decoder);
    // Reached on failure too: th_setup_free accepts null, whereas the decoder and the stream are
    // released only if they were set up.
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (streaming)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return done;
}
} // namespace

// Every luma level against a grid over both chroma axes, edges included: the
// saturated colours are where a coarse matrix goes wrong.
TEST(TheoraYuv, EveryLevelIsWithinOneOfTheExactConversion)
{
    std::vector<int> chroma;
    for (int c = 0; c < 256; c += 3)
        chroma.push_back(c); // 0 ... 255
    // There are 86 chroma levels, so 86 * 86 = 7396 rows hold every pair. Row 100 has Cb index 14
    // (value 42) and Cr index 1 (value 3), and x itself is the luma.
    const int w = 256, h = int(chroma.size() * chroma.size());
    Planes p(w, h, TH_PF_444);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
        {
            p.bytes[0][size_t(row) * p.buffer[0].stride + x] = (unsigned char)x;
            p.bytes[1][size_t(row) * p.buffer[1].stride + x] = (unsigned char)chroma[row % chroma.size()];
            p.bytes[2][size_t(row) * p.buffer[2].stride + x] = (unsigned char)chroma[row / chroma.size()];
        }
    EXPECT_LE(WorstDifference(p.buffer, InfoFor(TH_PF_444, w, h, 0, 0, w, h)), 1);
}

// Random planes, so each pixel's chroma sample is told apart; odd picture
// offsets start between two shared chroma samples.
TEST(TheoraYuv, ChromaSamplesAreTakenFromTheirOwnPixelsForEveryLayoutAndOffset)
{
    struct Case
    {
        int format, picX, picY, picW, picH;
    } cases[] = {
        {TH_PF_420, 0, 0, 48, 32}, {TH_PF_420, 3, 5, 37, 21}, {TH_PF_420, 2, 1, 40, 30},
        {TH_PF_422, 0, 0, 48, 32}, {TH_PF_422, 5, 3, 33, 25}, {TH_PF_444, 7, 9, 35, 19},
    };
    // A fixed seed makes a failing case repeat with the same planes.
    std::mt19937 random(25);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << " at " << c.picX << "," << c.picY);
        const int frameW = 48 + 16, frameH = 32 + 16;
        Planes p(frameW, frameH, c.format);
        // The loop also fills the five padding bytes of each row, so they hold noise like the
        // samples do.
        for (auto& plane : p.bytes)
            for (unsigned char& b : plane)
                b = (unsigned char)(random() & 0xFF);
        EXPECT_LE(
            WorstDifference(p.buffer, InfoFor(c.format, frameW, frameH, c.picX, c.picY, c.picW, c.picH)), 1);
    }
}

TEST(TheoraYuv, FixtureClipsConvertWithinOneOfTheExactConversion)
{
    struct Case
    {
        TheoraChroma chroma;
        int picX, picY;
    } cases[] = {
        {TheoraChroma::Yuv420, 0, 0}, {TheoraChroma::Yuv422, 0, 0}, {TheoraChroma::Yuv444, 0, 0},
        {TheoraChroma::Yuv420, 8, 6}, {TheoraChroma::Yuv420, 3, 5}, {TheoraChroma::Yuv444, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << int(c.chroma) << " at " << c.picX << "," << c.picY);
        TheoraClipSpec spec;
        spec.width = 40;
        spec.height = 24;
        spec.picX = c.picX;
        spec.picY = c.picY;
        spec.frames = 1;
        spec.chroma = c.chroma;
        // Red and green are plain ramps that stay within a byte for x below 40 and y below 24 (39
        // * 6 = 234, 255 - 230 = 25); blue wraps round and so changes sharply between neighbours.
        spec.pixel = [](int, int x, int y) {
            return Rgb{uint8_t(x * 6), uint8_t(255 - y * 10), uint8_t((x * 37 + y * 91) & 0xFF)};
        };
        // The reference is computed from the decoded planes, not from the source colours, so
        // coding loss does not count as a difference.
        bool decoded =
            WithFirstFrame(EncodeTheoraClip(spec), [](const th_ycbcr_buffer planes, const th_info& info)
                           { EXPECT_LE(WorstDifference(planes, info), 1); });
        // Without this a clip that yields no frame would pass, as the comparison in the callback
        // would never run.
        EXPECT_TRUE(decoded);
    }
}
