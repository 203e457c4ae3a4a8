#include "VorbisWriter.h"

#include "encoders/VorbisEncoder.h"

#include <stdexcept>

namespace datagen
{
std::vector<uint8_t> EncodeVorbis(const Pcm& pcm, float quality, int serial)
{
    // The game's sounds are mono or stereo; the sound loader takes no other layout.
    if (pcm.channels < 1 || pcm.channels > 2)
        throw std::runtime_error("vorbis: unsupported format");
    return encoders::EncodeVorbis(pcm.samples, pcm.channels, pcm.rate, quality, serial, "qor_datagen");
}
} // namespace datagen
