/*
 * Makes test tones and measures recorded sound. MakeOggTone computes a sine and encodes it; on the
 * other side ReadWav unpacks a WAV file into floats, which EstimateFrequency and Rms reduce to one
 * number each. Input that cannot be used shows up as an empty result or 0.0, so callers should
 * check for that before trusting a measurement.
 */
#include "support/OggFixture.h"

#include "encoders/VorbisEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qortest
{
namespace
{
uint32_t Le32(const unsigned char* p)
{
    // The top byte is widened first, because shifting a value of 0x80 or more by 24 would overflow
    // a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Le16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
} // namespace

std::vector<unsigned char> MakeOggTone(const OggTone& tone)
{
    const long frames = long(tone.seconds * float(tone.rate));
    // Phase advance per frame in radians, about 0.0627 for 440 Hz at 44100. Multiplying it by the
    // frame index avoids the rounding drift of a running sum.
    const double step = 2.0 * M_PI * tone.frequency / tone.rate;
    std::vector<float> samples;
    // Negative counts are raised to 0 before the cast, which would otherwise turn them into a huge
    // reservation.
    samples.reserve(size_t(std::max(frames, 0L)) * size_t(std::max(tone.channels, 0)));
    for (long i = 0; i < frames; ++i)
    {
        const float v = float(tone.amplitude * std::sin(step * double(i)));
        for (int c = 0; c < tone.channels; ++c)
            samples.push_back(v);
    }
    try
    {
        return encoders::EncodeVorbis(samples, tone.channels, tone.rate, 0.4f, 1);
    }
    catch (const std::exception&)
    {
        return {};
    }
}

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

WavSamples ReadWav(const std::vector<unsigned char>& bytes)
{
    WavSamples wav;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wav;
    int format = 0;
    int bits = 0;
    // Chunks follow the 12-byte RIFF header, each with a four-letter name and a 32-bit size ahead
    // of its body.
    size_t pos = 12;
    while (pos + 8 <= bytes.size())
    {
        const unsigned char* chunk = bytes.data() + pos;
        size_t size = Le32(chunk + 4);
        // A size that runs past the buffer is also cut to what is left, which keeps the sample
        // loops below inside it.
        const size_t body = pos + 8;
        // A writer killed before it closed the file leaves the data size unset.
        if (body + size > bytes.size() || (std::memcmp(chunk, "data", 4) == 0 && size == 0))
            size = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
        {
            // These offsets count from the chunk's start, so they are 8 more than the offsets
            // within its body.
            format = Le16(chunk + 8);
            wav.channels = Le16(chunk + 10);
            wav.rate = int(Le32(chunk + 12));
            bits = Le16(chunk + 22);
            // 0xFFFE marks the extensible layout, where the real format code opens the sub-format
            // field 24 bytes into the body; hence the need for 26 bytes.
            if (format == 0xFFFE && size >= 26)
                format = Le16(chunk + 8 + 24); // the sub-format's first word
        }
        else if (std::memcmp(chunk, "data", 4) == 0 && wav.channels > 0)
        {
            // Reached only after a "fmt " chunk has set the channel count; a data chunk ahead of
            // it is stepped over.
            const unsigned char* p = bytes.data() + body;
            if (format == 1 && bits == 16)
            {
                for (size_t i = 0; i + 2 <= size; i += 2)
                    wav.samples.push_back(float(int16_t(Le16(p + i))) / 32768.0f);
            }
            else if (format == 3 && bits == 32)
            {
                for (size_t i = 0; i + 4 <= size; i += 4)
                {
                    uint32_t raw = Le32(p + i);
                    float v;
                    // Copying the bits reads them as a float without breaking the aliasing rules.
                    std::memcpy(&v, &raw, 4);
                    wav.samples.push_back(v);
                }
            }
            else if (format == 1 && bits == 8)
            {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.99.
                for (size_t i = 0; i < size; ++i)
                    wav.samples.push_back((float(p[i]) - 128.0f) / 128.0f);
            }
            // The first usable data chunk ends the search. An unsupported sample format leaves
            // channels and rate set but samples empty.
            return wav;
        }
        // Chunk bodies are padded to an even length: a size of 5 advances by 6.
        pos = body + size + (size & 1);
    }
    return wav;
}

double EstimateFrequency(const WavSamples& wav)
{
    if (wav.channels <= 0 || wav.rate <= 0)
        return 0.0;
    const size_t channels = size_t(wav.channels);
    const size_t frames = wav.samples.size() / channels;
    float peak = 0.0f;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::fabs(wav.samples[i * channels]));
    // Hysteresis: dither around silence must not count as crossings.
    const float threshold = peak * 0.25f;
    if (threshold <= 0.0f)
        return 0.0;
    bool armed = false;
    size_t first = 0;
    size_t last = 0;
    int crossings = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        const float v = wav.samples[i * channels];
        // A swing counts only after the signal has dipped below -threshold. With a peak of 0.5 it
        // must pass -0.125 and then 0.125.
        if (v < -threshold)
            armed = true;
        else if (armed && v > threshold)
        {
            armed = false;
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // n crossings enclose n - 1 periods: crossings at frames 0, 100 and 200 at 44100 give 2 *
    // 44100 / 200 = 441 Hz.
    return double(crossings - 1) * wav.rate / double(last - first);
}

double Rms(const WavSamples& wav)
{
    if (wav.samples.empty())
        return 0.0;
    double sum = 0.0;
    for (float s : wav.samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(wav.samples.size()));
}
} // namespace qortest
