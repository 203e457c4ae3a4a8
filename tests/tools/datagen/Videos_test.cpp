/*
 * Checks the generated Theora clips by decoding them with libogg and libtheora and comparing size,
 * rate, length and brightness with the recipes. Decode turns a whole file into a DecodedClip that
 * keeps the luma of its frames, and MeanLuma averages a range of columns in one of them. One test
 * goes through the clips of the data set, the other sends three grey frames through TheoraWriter
 * and back. Brightness is in studio range, where black is 16 and white 235.
 */
#include "DataSet.h"
#include "FileUtil.h"
#include "Image.h"
#include "TheoraWriter.h"
#include "VideoMaker.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstring>

namespace
{
struct DecodedClip
{
    int picWidth = 0, picHeight = 0, fpsNum = 0, fpsDen = 1;
    int frames = 0;           // data packets decoded
    long long lastFrame = -1; // from the last granule position
    bool endMarked = false;
    std::vector<std::vector<uint8_t>> luma; // picture area of each frame
};

// Takes the bytes through the Ogg layers: sync buffer to pages, pages to packets, packets to the
// decoder. It expects a single stream, whose serial number it learns from the first page. Bytes
// that hold no page give a clip with zero sizes and no frames.
DecodedClip Decode(const std::vector<uint8_t>& bytes)
{
    DecodedClip clip;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, long(bytes.size()));
    ogg_stream_state stream;
    bool streamReady = false;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!streamReady)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamReady = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
        {
            if (!decoder)
            {
                // A positive result means a header was read. Zero means this packet is already the
                // first frame, so it must go on to the decoder below and not be skipped.
                const int r = th_decode_headerin(&info, &comment, &setup, &packet);
                if (r > 0)
                    continue;
                decoder = th_decode_alloc(&info, setup);
                if (!decoder)
                    break;
            }
            ogg_int64_t granule = -1;
            // An empty packet is Theora's way to repeat the previous frame. The decoder answers it
            // with a code other than 0, so the size is tested too, and the repeat counts as a
            // frame.
            if (th_decode_packetin(decoder, &packet, &granule) == 0 || packet.bytes == 0)
            {
                ++clip.frames;
                th_ycbcr_buffer planes;
                th_decode_ycbcr_out(decoder, planes);
                std::vector<uint8_t> y(size_t(info.pic_width) * info.pic_height);
                // Theora codes whole 16 x 16 blocks, so a 40 x 24 picture lies in a 48 x 32 frame.
                // Copying row by row from the picture's offset leaves out the padding and the
                // stride.
                for (unsigned row = 0; row < info.pic_height; ++row)
                    std::memcpy(&y[size_t(row) * info.pic_width],
                                planes[0].data + (info.pic_y + row) * unsigned(planes[0].stride) + info.pic_x,
                                info.pic_width);
                clip.luma.push_back(std::move(y));
            }
            // Ogg gives a position only to the last packet that ends on a page; the others carry
            // -1 and must not overwrite the value.
            if (packet.granulepos >= 0)
                clip.lastFrame = th_granule_frame(decoder, packet.granulepos);
            clip.endMarked = clip.endMarked || packet.e_o_s;
        }
    }
    // The sizes must be copied out before th_info_clear resets them.
    clip.picWidth = int(info.pic_width);
    clip.picHeight = int(info.pic_height);
    clip.fpsNum = int(info.fps_numerator);
    clip.fpsDen = int(info.fps_denominator);
    if (decoder)
        th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (streamReady)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return clip;
}

// Averages the columns from x0 up to but not including x1 over the full height. An empty range
// gives 0. The frame index must be below the number of decoded frames.
double MeanLuma(const DecodedClip& c, size_t frame, int x0, int x1)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < c.picHeight; ++y)
        for (int x = x0; x < x1; ++x, ++n)
            sum += c.luma[frame][size_t(y) * c.picWidth + x];
    return n ? sum / n : 0;
}
} // namespace

TEST(GeneratedVideos, SizesDurationsAndAlphaHalf)
{
    QOR_REQUIRE_DATA_SET();
    bool sawOpaque = false, sawAlpha = false;
    for (const datagen::VideoRecipe& r : datagen::VideoRecipes())
    {
        SCOPED_TRACE(r.name);
        const DecodedClip c = Decode(datagen::ReadFileBytes(DataSetRoot() + "video/" + r.name + ".ogv"));
        // A clip with transparency is stored twice as wide, with colour on the left and coverage
        // on the right.
        EXPECT_EQ(c.picWidth, r.opaque ? r.width : 2 * r.width);
        EXPECT_EQ(c.picHeight, r.height);
        ASSERT_GT(c.fpsNum, 0);
        EXPECT_EQ(c.fpsNum / c.fpsDen, r.fps);
        EXPECT_EQ(c.frames, r.frames);
        // Frame numbers start at 0, so a clip of 30 frames ends at 29.
        EXPECT_EQ(c.lastFrame + 1, r.frames);
        EXPECT_DOUBLE_EQ(double(c.frames) * c.fpsDen / c.fpsNum, double(r.frames) / r.fps);
        EXPECT_TRUE(c.endMarked);
        if (r.opaque)
            sawOpaque = true;
        else
        {
            sawAlpha = true;
            // The right half is the coverage: clouds at the start, clear at the end.
            EXPECT_GT(MeanLuma(c, 0, r.width, 2 * r.width), 60.0);
            // A clear picture has a coverage near 16, the studio black, so 24 leaves room for
            // coding noise.
            EXPECT_LT(MeanLuma(c, size_t(c.frames - 1), r.width, 2 * r.width), 24.0);
        }
    }
    EXPECT_TRUE(sawOpaque);
    EXPECT_TRUE(sawAlpha);
}

TEST(TheoraWriter, FramesSurviveTheRoundTripAndOddSizesAreRefused)
{
    // Neither side is a multiple of 16, so the test also covers the picture area inside a larger
    // coded frame.
    datagen::TheoraWriter writer(40, 24, 10, 5);
    for (int f = 0; f < 3; ++f)
        writer.AddFrame(datagen::Image(40, 24, {uint8_t(f * 120), uint8_t(f * 120), uint8_t(f * 120), 255}));
    const DecodedClip c = Decode(writer.Finish());
    EXPECT_EQ(c.picWidth, 40);
    EXPECT_EQ(c.picHeight, 24);
    ASSERT_EQ(c.frames, 3);
    // Black, mid grey, near white in studio range.
    EXPECT_NEAR(MeanLuma(c, 0, 0, 40), 16, 3);
    // Grey 120 becomes 16 + 103.1 = 119.1 and grey 240 becomes 222.1; the tolerance of 3 is for
    // the lossy coding.
    EXPECT_NEAR(MeanLuma(c, 1, 0, 40), 16 + 219 * 120 / 255.0, 3);
    EXPECT_NEAR(MeanLuma(c, 2, 0, 40), 16 + 219 * 240 / 255.0, 3);
    EXPECT_THROW(datagen::TheoraWriter(41, 24, 10, 5), std::runtime_error);
    EXPECT_THROW(datagen::MakeVideo("no_such_video"), std::invalid_argument);
    EXPECT_EQ(datagen::MakeVideo("map_clear_1"), datagen::MakeVideo("map_clear_1"));
}
