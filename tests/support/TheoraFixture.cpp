#include "support/TheoraFixture.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace qortest
{
namespace
{

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// BT.601, video range.
double LumaOf(Rgb c)
{
    return 16.0 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b;
}
double CbOf(Rgb c)
{
    return 128.0 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b;
}
double CrOf(Rgb c)
{
    return 128.0 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b;
}

void Append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// A logical stream that no Theora decoder takes for its own.
struct OtherStream
{
    ogg_stream_state state{};
    ogg_int64_t packetNo = 0;

    OtherStream() { ogg_stream_init(&state, 0x51ED); }
    ~OtherStream() { ogg_stream_clear(&state); }

    void Write(std::vector<unsigned char>& out, bool bos)
    {
        unsigned char body[24];
        std::memset(body, 0x5A, sizeof body);
        std::memcpy(body, "notheora", 8);
        ogg_packet p{};
        p.packet = body;
        p.bytes = sizeof body;
        p.b_o_s = bos ? 1 : 0;
        p.granulepos = packetNo;
        p.packetno = packetNo++;
        ogg_stream_packetin(&state, &p);
        ogg_page page;
        while (ogg_stream_flush(&state, &page))
            Append(out, page);
    }
};

// A 440 Hz tone, written a frame's worth at a time.
struct ToneStream
{
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state state{};
    int channels;
    long sample = 0;

    ToneStream(int channelCount, int rate) : channels(channelCount)
    {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0)
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&state, 0x0A0D);
    }
    ~ToneStream()
    {
        ogg_stream_clear(&state);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // The identification header's page, then the other headers' pages.
    void Headers(std::vector<unsigned char>& bos, std::vector<unsigned char>& rest)
    {
        ogg_packet id, comm, code;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
        ogg_page page;
        ogg_stream_packetin(&state, &id);
        while (ogg_stream_flush(&state, &page))
            Append(bos, page);
        ogg_stream_packetin(&state, &comm);
        ogg_stream_packetin(&state, &code);
        while (ogg_stream_flush(&state, &page))
            Append(rest, page);
    }

    // frames == 0 ends the stream.
    void Write(std::vector<unsigned char>& out, int frames)
    {
        if (frames > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int f = 0; f < frames; ++f, ++sample)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = 0.4f * std::sin(6.2831853f * 440.0f * float(sample) / float(info.rate));
        }
        vorbis_analysis_wrote(&dsp, frames);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
                ogg_stream_packetin(&state, &packet);
        }
        ogg_page page;
        while (ogg_stream_flush(&state, &page))
            Append(out, page);
    }
};

} // namespace

Rgb FrameColor(int frame)
{
    static const Rgb colors[] = {{200, 40, 40},  {40, 200, 40},  {40, 40, 200},   {220, 220, 60},
                                 {60, 200, 200}, {200, 60, 200}, {128, 128, 128}, {240, 240, 240}};
    return colors[frame % 8];
}

std::vector<unsigned char> EncodeTheoraClip(const TheoraClipSpec& spec)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>((spec.picX + spec.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((spec.picY + spec.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(spec.width);
    info.pic_height = static_cast<ogg_uint32_t>(spec.height);
    info.pic_x = static_cast<ogg_uint32_t>(spec.picX);
    info.pic_y = static_cast<ogg_uint32_t>(spec.picY);
    info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = spec.chroma == TheoraChroma::Yuv444   ? TH_PF_444
                     : spec.chroma == TheoraChroma::Yuv422 ? TH_PF_422
                                                           : TH_PF_420;
    info.target_bitrate = 0;
    info.quality = 63;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* enc = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!enc)
        throw std::runtime_error("th_encode_alloc failed");

    std::vector<unsigned char> out;
    OtherStream other;
    if (spec.otherStreamFirst)
        other.Write(out, true);

    ogg_stream_state os;
    ogg_stream_init(&os, 0x7E01);
    std::unique_ptr<ToneStream> tone;
    std::vector<unsigned char> audioHeaders;
    if (spec.audioChannels > 0)
        tone = std::make_unique<ToneStream>(spec.audioChannels, spec.audioRate);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet op;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(enc, &comment, &op) > 0)
    {
        ogg_stream_packetin(&os, &op);
        if (first)
        {
            // The identification header has a page of its own.
            while (ogg_stream_flush(&os, &page))
                Append(out, page);
            if (tone)
                tone->Headers(out, audioHeaders);
            first = false;
        }
    }
    while (ogg_stream_flush(&os, &page))
        Append(out, page);
    out.insert(out.end(), audioHeaders.begin(), audioHeaders.end());
    th_comment_clear(&comment);

    const int xdec = spec.chroma == TheoraChroma::Yuv444 ? 0 : 1;
    const int ydec = spec.chroma == TheoraChroma::Yuv420 ? 1 : 0;
    const int fw = (spec.picX + spec.width + 15) & ~15;
    const int fh = (spec.picY + spec.height + 15) & ~15;
    const int cw = fw >> xdec, ch = fh >> ydec;
    std::vector<unsigned char> py(static_cast<size_t>(fw * fh), 16);
    std::vector<unsigned char> pu(static_cast<size_t>(cw * ch), 128), pv(static_cast<size_t>(cw * ch), 128);
    auto pixel = spec.pixel ? spec.pixel : [](int f, int, int) { return FrameColor(f); };

    for (int f = 0; f < spec.frames; ++f)
    {
        std::vector<double> su(pu.size(), 0.0), sv(pv.size(), 0.0), n(pu.size(), 0.0);
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
            {
                const Rgb c = pixel(f, x, y);
                const int fx = spec.picX + x, fy = spec.picY + y;
                py[static_cast<size_t>(fy * fw + fx)] = ToByte(LumaOf(c));
                const size_t ci = static_cast<size_t>((fy >> ydec) * cw + (fx >> xdec));
                su[ci] += CbOf(c);
                sv[ci] += CrOf(c);
                n[ci] += 1.0;
            }
        for (size_t i = 0; i < n.size(); ++i)
            if (n[i] > 0.0)
            {
                pu[i] = ToByte(su[i] / n[i]);
                pv[i] = ToByte(sv[i] / n[i]);
            }
        th_ycbcr_buffer planes;
        planes[0] = {fw, fh, fw, py.data()};
        planes[1] = {cw, ch, cw, pu.data()};
        planes[2] = {cw, ch, cw, pv.data()};
        if (th_encode_ycbcr_in(enc, planes) != 0)
            throw std::runtime_error("th_encode_ycbcr_in failed");
        while (th_encode_packetout(enc, f == spec.frames - 1, &op) > 0)
            ogg_stream_packetin(&os, &op);
        // With sound, pages are cut per frame so that picture and sound interleave by time.
        while (tone ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))
            Append(out, page);
        if (spec.otherStreamFirst)
            other.Write(out, false);
        if (tone)
        {
            const long upTo = long(double(f + 1) * spec.fpsDenominator / spec.fpsNumerator * spec.audioRate);
            tone->Write(out, int(upTo - tone->sample));
        }
    }
    if (tone)
        tone->Write(out, 0);
    while (ogg_stream_flush(&os, &page))
        Append(out, page);
    ogg_stream_clear(&os);
    th_encode_free(enc);
    return out;
}

TheoraBufferSource::TheoraBufferSource(std::vector<unsigned char> bytes, std::string name)
    : m_Bytes(std::move(bytes)), m_Name(std::move(name))
{
}

int TheoraBufferSource::read(void* output, int nBytes)
{
    if (nBytes <= 0 || m_Position >= m_Bytes.size())
        return 0;
    const size_t n = std::min(static_cast<size_t>(nBytes), m_Bytes.size() - m_Position);
    std::memcpy(output, m_Bytes.data() + m_Position, n);
    m_Position += n;
    return static_cast<int>(n);
}

void TheoraBufferSource::seek(unsigned long byteIndex)
{
    m_Position = std::min<unsigned long>(byteIndex, static_cast<unsigned long>(m_Bytes.size()));
}

} // namespace qortest
