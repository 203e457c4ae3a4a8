#include "VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace datagen
{
namespace
{
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder's C state for one encoding; cleared in reverse order.
struct VorbisState
{
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false;
    bool streamReady = false;

    VorbisState()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisState()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (dspReady)
        {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};
} // namespace

std::vector<uint8_t> EncodeVorbis(const Pcm& pcm, float quality, int serial)
{
    VorbisState s;
    if (pcm.channels < 1 || pcm.channels > 2 ||
        vorbis_encode_init_vbr(&s.info, pcm.channels, pcm.rate, quality) != 0)
        throw std::runtime_error("vorbis: unsupported format");
    vorbis_comment_add_tag(&s.comment, "ENCODER", "qor_datagen");
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    s.dspReady = true;
    ogg_stream_init(&s.stream, serial);
    s.streamReady = true;

    std::vector<uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&s.stream, &header);
    ogg_stream_packetin(&s.stream, &headerComment);
    ogg_stream_packetin(&s.stream, &headerCode);
    ogg_page page;
    // The audio starts on a fresh page, as Vorbis streams in Ogg require.
    while (ogg_stream_flush(&s.stream, &page) != 0)
        AppendPage(out, page);

    const size_t frames = pcm.Frames();
    const size_t chunk = 1024;
    bool ended = false;
    for (size_t start = 0; !ended;)
    {
        const size_t n = std::min(chunk, frames - start);
        if (n == 0)
            vorbis_analysis_wrote(&s.dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&s.dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.samples[(start + i) * size_t(pcm.channels) + size_t(c)];
            vorbis_analysis_wrote(&s.dsp, int(n));
            start += n;
        }
        while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1)
        {
            vorbis_analysis(&s.block, nullptr);
            vorbis_bitrate_addblock(&s.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1)
            {
                ogg_stream_packetin(&s.stream, &packet);
                while (ogg_stream_pageout(&s.stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (n == 0)
            ended = true;
    }
    while (ogg_stream_flush(&s.stream, &page) != 0)
        AppendPage(out, page);
    return out;
}
} // namespace datagen
