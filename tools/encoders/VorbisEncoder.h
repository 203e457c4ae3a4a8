#pragma once
// The one Ogg Vorbis encoder, for the data generator and the test fixtures.
// Serials are the caller's, never random, so the same input gives the same bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace encoders
{
class VorbisEncoder
{
public:
    // quality -0.1..1 (VBR); an encoder tag, when given, goes into the
    // comments. Throws std::runtime_error when the encoder refuses the format.
    VorbisEncoder(int channels, int rate, float quality, int serial, const std::string& encoderTag = "");
    ~VorbisEncoder();
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // The identification header's page into bos, the other headers' pages
    // into rest, so that a muxer can put every stream's first page first.
    // The audio starts on a fresh page.
    void Headers(std::vector<uint8_t>& bos, std::vector<uint8_t>& rest);
    // frames of interleaved samples in -1..1; 0 frames ends the stream. With
    // flush every finished packet's page is closed at once (to interleave
    // with a video stream by time), else pages are cut when full.
    void Write(const float* samples, int frames, std::vector<uint8_t>& out, bool flush = false);

    int Channels() const;
    int Rate() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// A whole Ogg Vorbis file of interleaved samples.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                  int serial, const std::string& encoderTag = "");
} // namespace encoders
