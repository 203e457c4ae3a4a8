/*
 * Turns interleaved float samples into Ogg pages: libvorbis analyses them into packets, and one
 * libogg stream gathers the packets into pages for the caller's vectors. Headers has to run once
 * before the first Write, since both feed that stream and a decoder needs the header packets
 * first. A Write of zero frames ends the stream.
 */
#include "encoders/VorbisEncoder.h"

#include "encoders/OggPages.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace encoders
{
// The encoder's C state; cleared in reverse order of its set-up.
struct VorbisEncoder::State
{
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Each flag is set once its parts are initialised, so when the constructor throws on the
    // format only the comment and info are cleared.
    bool dspReady = false;
    bool streamReady = false;

    State()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~State()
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

VorbisEncoder::VorbisEncoder(int channels, int rate, float quality, int serial, const std::string& encoderTag)
    : m_State(std::make_unique<State>())
{
    State& s = *m_State;
    if (channels < 1 || rate <= 0 || vorbis_encode_init_vbr(&s.info, channels, rate, quality) != 0)
        throw std::runtime_error("vorbis: unsupported format");
    if (!encoderTag.empty())
        vorbis_comment_add_tag(&s.comment, "ENCODER", encoderTag.c_str());
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    s.dspReady = true;
    ogg_stream_init(&s.stream, serial);
    s.streamReady = true;
}

VorbisEncoder::~VorbisEncoder() = default;

int VorbisEncoder::Channels() const
{
    return m_State->info.channels;
}

int VorbisEncoder::Rate() const
{
    return int(m_State->info.rate);
}

void VorbisEncoder::Headers(std::vector<uint8_t>& bos, std::vector<uint8_t>& rest)
{
    State& s = *m_State;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &id);
    // The identification packet must sit alone on the stream's first page, so it is flushed before
    // the other two go in.
    FlushPages(s.stream, bos);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    FlushPages(s.stream, rest);
}

void VorbisEncoder::Write(const float* samples, int frames, std::vector<uint8_t>& out, bool flush)
{
    State& s = *m_State;
    const int channels = s.info.channels;
    if (frames > 0 && samples)
    {
        float** buffer = vorbis_analysis_buffer(&s.dsp, frames);
        // libvorbis wants one array per channel: in stereo, frame 3's second sample comes from
        // index 3 * 2 + 1 = 7.
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[size_t(i) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&s.dsp, frames);
    }
    else
    {
        frames = 0;
        // Zero samples written marks the end of input, so the loop below drains what libvorbis
        // still holds; a null samples pointer lands here too, whatever the count.
        vorbis_analysis_wrote(&s.dsp, 0);
    }
    // One call may give no block or several, because libvorbis keeps samples back until a block is
    // complete.
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1)
    {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1)
        {
            ogg_stream_packetin(&s.stream, &packet);
            if (!flush)
                TakeFullPages(s.stream, out);
        }
    }
    if (flush || frames == 0)
        FlushPages(s.stream, out);
}

std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                  int serial, const std::string& encoderTag)
{
    VorbisEncoder encoder(channels, rate, quality, serial, encoderTag);
    std::vector<uint8_t> out;
    std::vector<uint8_t> rest;
    encoder.Headers(out, rest);
    out.insert(out.end(), rest.begin(), rest.end());
    // Samples short of a whole frame are dropped: 7 stereo samples make 3 frames.
    const size_t frames = channels > 0 ? samples.size() / size_t(channels) : 0;
    const size_t chunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452; empty input skips the loop, and the closing Write
    // still ends the stream.
    for (size_t start = 0; start < frames; start += chunk)
        encoder.Write(samples.data() + start * size_t(channels), int(std::min(chunk, frames - start)), out);
    encoder.Write(nullptr, 0, out);
    return out;
}
} // namespace encoders
