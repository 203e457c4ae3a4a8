#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qortest
{
// A sine tone encoded as Ogg Vorbis in memory. Every channel carries the same
// tone, so a mix of any layout still shows the frequency.
struct OggTone
{
    int channels = 1;
    int rate = 44100;
    float seconds = 0.5f;
    float frequency = 440.0f;
    float amplitude = 0.5f;
};

std::vector<unsigned char> MakeOggTone(const OggTone& tone);

// Bytes of a whole file, or empty when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const std::string& path);

// The samples of a PCM WAV file (16-bit integer or 32-bit float, any channel
// count) as floats in [-1, 1], interleaved; empty when the file is not one.
struct WavSamples
{
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};
WavSamples ReadWav(const std::vector<unsigned char>& bytes);

// Upward swings through zero per second in the first channel, between the
// first and the last: a cheap pitch check of a single tone.
double EstimateFrequency(const WavSamples& wav);
// Root mean square of every sample.
double Rms(const WavSamples& wav);
} // namespace qortest
