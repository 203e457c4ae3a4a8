/*
 * Wraps libtheora and libogg: RGB pixels go in through a callback, Ogg pages come out into the
 * caller's byte vectors. The constructor sets up encoder, stream and three picture planes; Headers
 * must run once before the first AddFrame, and Finish comes last. AddFrame converts to YCbCr,
 * encodes, and moves packets into the Ogg stream, which may keep a part-filled page until a later
 * call. The planes live in State and are reused from frame to frame.
 */
#include "encoders/TheoraEncoder.h"

#include "encoders/OggPages.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <stdexcept>

namespace encoders
{
namespace
{
uint8_t ToByte(double v)
{
    // Adding a half before the cast rounds to nearest, and the clamp comes first because casting a
    // value out of range is undefined.
    return uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

// BT.601, studio range.
double LumaOf(Rgb8 c)
{
    // The weights add up to 219, so black is 16 and white is 235. The weights of Cb and Cr add up
    // to 0, so any grey gives 128 there.
    return 16.0 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0;
}
double CbOf(Rgb8 c)
{
    return 128.0 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255.0;
}
double CrOf(Rgb8 c)
{
    return 128.0 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255.0;
}
} // namespace

struct TheoraEncoder::State
{
    TheoraFormat format;
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream{};
    int frameWidth = 0;
    int frameHeight = 0;
    int xdec = 1;
    int ydec = 1;
    std::vector<uint8_t> y, cb, cr;

    // Also runs when the constructor throws, as m_State is already built by then; the encoder may
    // still be null.
    ~State()
    {
        if (encoder)
            th_encode_free(encoder);
        ogg_stream_clear(&stream);
    }
};

TheoraEncoder::TheoraEncoder(const TheoraFormat& format) : m_State(std::make_unique<State>())
{
    State& s = *m_State;
    s.format = format;
    // Comes before the format check, so the stream has been initialised whenever the destructor
    // clears it.
    ogg_stream_init(&s.stream, format.serial);
    if (format.width <= 0 || format.height <= 0 || format.picX < 0 || format.picY < 0 ||
        format.fpsNumerator <= 0 || format.fpsDenominator <= 0)
        throw std::runtime_error("theora: bad clip format");
    // Theora codes whole blocks of 16 pixels, so the frame is rounded up: 100 becomes 112, 384
    // stays. The picture's offset counts towards the size.
    s.frameWidth = (format.picX + format.width + 15) & ~15;
    s.frameHeight = (format.picY + format.height + 15) & ~15;
    // These are shifts: 1 halves the chroma plane in that direction, 0 keeps it full. 4:2:2 halves
    // the width only.
    s.xdec = format.chroma == TheoraChroma::Yuv444 ? 0 : 1;
    s.ydec = format.chroma == TheoraChroma::Yuv420 ? 1 : 0;

    th_info info;
    th_info_init(&info);
    info.frame_width = unsigned(s.frameWidth);
    info.frame_height = unsigned(s.frameHeight);
    info.pic_width = unsigned(format.width);
    info.pic_height = unsigned(format.height);
    info.pic_x = unsigned(format.picX);
    info.pic_y = unsigned(format.picY);
    info.fps_numerator = unsigned(format.fpsNumerator);
    info.fps_denominator = unsigned(format.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = format.rec470bg ? TH_CS_ITU_REC_470BG : TH_CS_UNSPECIFIED;
    info.pixel_fmt = format.chroma == TheoraChroma::Yuv444   ? TH_PF_444
                     : format.chroma == TheoraChroma::Yuv422 ? TH_PF_422
                                                             : TH_PF_420;
    // A target bitrate of 0 makes the encoder work by the quality value below.
    info.target_bitrate = 0;
    info.quality = format.quality;
    info.keyframe_granule_shift = 6;
    s.encoder = th_encode_alloc(&info);
    // Released before the null check, so a refused format does not leak it.
    th_info_clear(&info);
    if (!s.encoder)
        throw std::runtime_error("theora: encoder refused the format");

    const size_t luma = size_t(s.frameWidth) * size_t(s.frameHeight);
    const size_t chroma = size_t(s.frameWidth >> s.xdec) * size_t(s.frameHeight >> s.ydec);
    // Black in studio range. AddFrame writes only the picture area, so the padding around it keeps
    // these values for the whole clip.
    s.y.assign(luma, 16);
    s.cb.assign(chroma, 128);
    s.cr.assign(chroma, 128);
}

TheoraEncoder::~TheoraEncoder() = default;

void TheoraEncoder::Headers(std::vector<uint8_t>& bos, std::vector<uint8_t>& rest)
{
    State& s = *m_State;
    th_comment comment;
    th_comment_init(&comment);
    if (!s.format.encoderTag.empty())
    {
        // libtheora takes non-const char pointers here, hence the local copies.
        std::string tag = "ENCODER";
        std::string value = s.format.encoderTag;
        th_comment_add_tag(&comment, tag.data(), value.data());
    }
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(s.encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&s.stream, &packet);
        // The identification header sits alone on the first page.
        if (first)
            FlushPages(s.stream, bos);
        first = false;
    }
    th_comment_clear(&comment);
    // Closes the header pages, so the first video packet starts on a page of its own, as Theora in
    // Ogg requires.
    FlushPages(s.stream, rest);
}

void TheoraEncoder::AddFrame(const std::function<Rgb8(int x, int y)>& pixel, bool last,
                             std::vector<uint8_t>& out, bool flush)
{
    State& s = *m_State;
    const TheoraFormat& f = s.format;
    const int fw = s.frameWidth;
    const int cw = s.frameWidth >> s.xdec;
    const int ch = s.frameHeight >> s.ydec;
    // Chroma is averaged over the pixels that share a sample. They are counted instead of assumed
    // to be four, because at an odd offset or size the samples on the edge cover fewer, and 4:4:4
    // has just one.
    std::vector<double> sumCb(s.cb.size(), 0.0), sumCr(s.cr.size(), 0.0), count(s.cb.size(), 0.0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
        {
            const Rgb8 c = pixel(x, y);
            const int fx = f.picX + x;
            const int fy = f.picY + y;
            s.y[size_t(fy) * size_t(fw) + size_t(fx)] = ToByte(LumaOf(c));
            const size_t ci = size_t(fy >> s.ydec) * size_t(cw) + size_t(fx >> s.xdec);
            sumCb[ci] += CbOf(c);
            sumCr[ci] += CrOf(c);
            count[ci] += 1.0;
        }
    // A sample without any pixel lies in the padding and stays neutral.
    for (size_t i = 0; i < count.size(); ++i)
        if (count[i] > 0.0)
        {
            s.cb[i] = ToByte(sumCb[i] / count[i]);
            s.cr[i] = ToByte(sumCr[i] / count[i]);
        }
    th_ycbcr_buffer planes;
    // The planes are stored without gaps, so each stride equals the width.
    planes[0] = {fw, s.frameHeight, fw, s.y.data()};
    planes[1] = {cw, ch, cw, s.cb.data()};
    planes[2] = {cw, ch, cw, s.cr.data()};
    if (th_encode_ycbcr_in(s.encoder, planes) != 0)
        throw std::runtime_error("theora: frame refused");
    ogg_packet packet;
    // The last flag puts the end-of-stream mark on the final packet, so it has to be set for the
    // last frame and for no earlier one.
    while (th_encode_packetout(s.encoder, last ? 1 : 0, &packet) > 0)
        ogg_stream_packetin(&s.stream, &packet);
    // Without flush only full pages leave, which costs fewer page headers; the rest waits in the
    // stream.
    if (flush)
        FlushPages(s.stream, out);
    else
        TakeFullPages(s.stream, out);
}

void TheoraEncoder::Finish(std::vector<uint8_t>& out)
{
    // Only writes out what is still waiting. It adds no end mark, which must have come with the
    // last AddFrame.
    FlushPages(m_State->stream, out);
}
} // namespace encoders
