#pragma once
#include <cstddef>
#include <vector>

namespace datagen
{
// Interleaved float samples in -1..1.
struct Pcm
{
    int rate = 22050;
    int channels = 1;
    std::vector<float> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};
} // namespace datagen
