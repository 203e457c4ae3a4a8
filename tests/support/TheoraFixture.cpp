/*
 * Encodes small test clips to Ogg bytes in memory and serves bytes back through the data source
 * interface. EncodeTheoraClip drives a Theora encoder and, on request, a Vorbis tone and a stream
 * of dummy packets. They all append pages to one output vector, so the order of the calls is the
 * order of the pages in the clip. TheoraBufferSource reads such bytes through a cursor that read
 * advances and seek moves.
 */
#include "support/TheoraFixture.h"

#include "encoders/TheoraEncoder.h"
#include "encoders/VorbisEncoder.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace qortest
{
namespace
{

void Append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// A logical stream that no Theora decoder takes for its own.
struct OtherStream
{
    ogg_stream_state state{};
    // Serves as packet number and granule position alike, so both grow by one with each Write.
    ogg_int64_t packetNo = 0;

    OtherStream() { ogg_stream_init(&state, 0x51ED); }
    ~OtherStream() { ogg_stream_clear(&state); }

    void Write(std::vector<unsigned char>& out, bool bos)
    {
        // None of these bytes imitates a Theora header, which opens with 0x80 and "theora". The
        // buffer can be local because ogg_stream_packetin copies it.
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
        // Flushing forces out a page that is not yet full, so each packet leaves at once and the
        // BOS packet gets a page to itself.
        while (ogg_stream_flush(&state, &page))
            Append(out, page);
    }
};

// A 440 Hz tone, written a frame's worth at a time.
struct ToneStream
{
    encoders::VorbisEncoder encoder;
    // Runs on across calls, which keeps the phase of the tone continuous and tells the caller how
    // much sound is already written.
    long sample = 0;

    ToneStream(int channelCount, int rate) : encoder(channelCount, rate, 0.3f, 0x0A0D) {}

    // frames == 0 ends the stream.
    void Write(std::vector<unsigned char>& out, int frames)
    {
        const int channels = encoder.Channels();
        std::vector<float> samples(size_t(std::max(frames, 0)) * size_t(channels));
        for (int f = 0; f < frames; ++f, ++sample)
            for (int c = 0; c < channels; ++c)
                samples[size_t(f) * size_t(channels) + size_t(c)] =
                    0.4f * std::sin(6.2831853f * 440.0f * float(sample) / float(encoder.Rate()));
        encoder.Write(samples.data(), frames, out, true);
    }
};

} // namespace

Rgb FrameColor(int frame)
{
    static const Rgb colors[] = {{200, 40, 40},  {40, 200, 40},  {40, 40, 200},   {220, 220, 60},
                                 {60, 200, 200}, {200, 60, 200}, {128, 128, 128}, {240, 240, 240}};
    // The colours repeat after eight frames, so frame 8 looks like frame 0. The frame number must
    // not be negative.
    return colors[frame % 8];
}

std::vector<unsigned char> EncodeTheoraClip(const TheoraClipSpec& spec)
{
    encoders::TheoraFormat format;
    format.width = spec.width;
    format.height = spec.height;
    format.picX = spec.picX;
    format.picY = spec.picY;
    format.fpsNumerator = spec.fpsNumerator;
    format.fpsDenominator = spec.fpsDenominator;
    format.chroma = spec.chroma;
    format.quality = 63;
    format.serial = 0x7E01;
    format.rec470bg = true;
    encoders::TheoraEncoder video(format);

    std::vector<unsigned char> out;
    OtherStream other;
    if (spec.otherStreamFirst)
        other.Write(out, true);
    std::unique_ptr<ToneStream> tone;
    if (spec.audioChannels > 0)
        tone = std::make_unique<ToneStream>(spec.audioChannels, spec.audioRate);
    // Every stream's first page comes before any other page.
    std::vector<unsigned char> videoHeaders, audioHeaders;
    // Later header pages wait in the two side vectors until both first pages are in out, and go in
    // before any frame.
    video.Headers(out, videoHeaders);
    if (tone)
        tone->encoder.Headers(out, audioHeaders);
    out.insert(out.end(), videoHeaders.begin(), videoHeaders.end());
    out.insert(out.end(), audioHeaders.begin(), audioHeaders.end());

    auto pixel = spec.pixel ? spec.pixel : [](int f, int, int) { return FrameColor(f); };
    for (int f = 0; f < spec.frames; ++f)
    {
        // With sound, pages are cut per frame so that picture and sound interleave by time.
        video.AddFrame(
            [&](int x, int y)
            {
                const Rgb c = pixel(f, x, y);
                return encoders::Rgb8{c.r, c.g, c.b};
            },
            f == spec.frames - 1, out, tone != nullptr);
        if (spec.otherStreamFirst)
            other.Write(out, false);
        if (tone)
        {
            // Counting from the clip's start keeps rounding from adding up: at 24 fps and 22050 Hz
            // the totals are 918 and 1837, so the second frame writes 919 samples.
            const long upTo = long(double(f + 1) * spec.fpsDenominator / spec.fpsNumerator * spec.audioRate);
            tone->Write(out, int(upTo - tone->sample));
        }
    }
    if (tone)
        tone->Write(out, 0);
    video.Finish(out);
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
    // Near the end the read is short: with 10 bytes and the cursor at 8, a request for 4 returns
    // 2.
    const size_t n = std::min(static_cast<size_t>(nBytes), m_Bytes.size() - m_Position);
    std::memcpy(output, m_Bytes.data() + m_Position, n);
    m_Position += n;
    return static_cast<int>(n);
}

void TheoraBufferSource::seek(unsigned long byteIndex)
{
    // Stopping at the end keeps the cursor within the buffer, so a later read returns 0.
    m_Position = std::min<unsigned long>(byteIndex, static_cast<unsigned long>(m_Bytes.size()));
}

} // namespace qortest
