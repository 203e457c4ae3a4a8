#include "TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <stdexcept>

namespace datagen
{
struct TheoraWriter::State
{
    th_info info{};
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream{};
    std::vector<uint8_t> y, cb, cr;

    ~State()
    {
        if (encoder)
            th_encode_free(encoder);
        ogg_stream_clear(&stream);
        th_info_clear(&info);
    }
};

namespace
{
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

uint8_t Clamp(double v)
{
    return uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}
} // namespace

TheoraWriter::TheoraWriter(int width, int height, int fps, int serial, int quality) : m_state(new State)
{
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0)
        throw std::runtime_error("theora: bad clip size");
    State& s = *m_state;
    th_info_init(&s.info);
    ogg_stream_init(&s.stream, serial);
    s.info.frame_width = unsigned((width + 15) & ~15);
    s.info.frame_height = unsigned((height + 15) & ~15);
    s.info.pic_width = unsigned(width);
    s.info.pic_height = unsigned(height);
    s.info.pic_x = 0;
    s.info.pic_y = 0;
    s.info.fps_numerator = unsigned(fps);
    s.info.fps_denominator = 1;
    s.info.aspect_numerator = 1;
    s.info.aspect_denominator = 1;
    s.info.colorspace = TH_CS_UNSPECIFIED;
    s.info.pixel_fmt = TH_PF_420;
    s.info.target_bitrate = 0;
    s.info.quality = quality;
    s.info.keyframe_granule_shift = 6;
    s.encoder = th_encode_alloc(&s.info);
    if (!s.encoder)
        throw std::runtime_error("theora: encoder refused the format");

    th_comment comment;
    th_comment_init(&comment);
    char tag[] = "ENCODER";
    char value[] = "qor_datagen";
    th_comment_add_tag(&comment, tag, value);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(s.encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&s.stream, &packet);
        // The identification header sits alone on the first page.
        if (first)
            while (ogg_stream_flush(&s.stream, &page) != 0)
                AppendPage(m_out, page);
        first = false;
    }
    th_comment_clear(&comment);
    while (ogg_stream_flush(&s.stream, &page) != 0)
        AppendPage(m_out, page);
    const size_t lumaSize = size_t(s.info.frame_width) * s.info.frame_height;
    s.y.assign(lumaSize, 16);
    s.cb.assign(lumaSize / 4, 128);
    s.cr.assign(lumaSize / 4, 128);
}

TheoraWriter::~TheoraWriter() = default;

void TheoraWriter::AddFrame(const Image& frame)
{
    if (m_pending)
        Encode(*m_pending, false);
    m_pending = std::make_unique<Image>(frame);
}

void TheoraWriter::Encode(const Image& frame, bool last)
{
    State& s = *m_state;
    const int fw = int(s.info.frame_width), fh = int(s.info.frame_height);
    const int w = std::min(frame.Width(), int(s.info.pic_width)),
              h = std::min(frame.Height(), int(s.info.pic_height));
    // BT.601 studio range.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba p = frame.Get(x, y);
            s.y[size_t(y) * fw + x] = Clamp(16 + (65.481 * p.r + 128.553 * p.g + 24.966 * p.b) / 255.0);
        }
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
        {
            double r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k)
            {
                const Rgba p = frame.Get(2 * x + (k & 1), 2 * y + (k >> 1));
                r += p.r / 4.0;
                g += p.g / 4.0;
                b += p.b / 4.0;
            }
            s.cb[size_t(y) * (fw / 2) + x] = Clamp(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
            s.cr[size_t(y) * (fw / 2) + x] = Clamp(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
        }
    th_ycbcr_buffer planes;
    planes[0] = {fw, fh, fw, s.y.data()};
    planes[1] = {fw / 2, fh / 2, fw / 2, s.cb.data()};
    planes[2] = {fw / 2, fh / 2, fw / 2, s.cr.data()};
    if (th_encode_ycbcr_in(s.encoder, planes) != 0)
        throw std::runtime_error("theora: frame refused");
    ogg_packet packet;
    ogg_page page;
    while (th_encode_packetout(s.encoder, last ? 1 : 0, &packet) > 0)
    {
        ogg_stream_packetin(&s.stream, &packet);
        while (ogg_stream_pageout(&s.stream, &page) != 0)
            AppendPage(m_out, page);
    }
}

std::vector<uint8_t> TheoraWriter::Finish()
{
    if (m_pending)
    {
        Encode(*m_pending, true);
        m_pending.reset();
    }
    ogg_page page;
    while (ogg_stream_flush(&m_state->stream, &page) != 0)
        AppendPage(m_out, page);
    return std::move(m_out);
}
} // namespace datagen
