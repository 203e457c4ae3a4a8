#pragma once
#include "Pcm.h"

#include <cstdint>
#include <vector>

namespace datagen
{
// Ogg Vorbis of the samples at the VBR quality (-0.1..1). The stream serial
// is the caller's, never random, so the same input gives the same bytes.
// Throws std::runtime_error when the encoder refuses the format.
std::vector<uint8_t> EncodeVorbis(const Pcm& pcm, float quality, int serial);
} // namespace datagen
