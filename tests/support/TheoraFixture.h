#pragma once

#include "encoders/TheoraEncoder.h"
#include "theora/TheoraDataSource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qortest
{

struct Rgb
{
    uint8_t r, g, b;
};

using encoders::TheoraChroma;

// A small Theora clip to be encoded in memory with libtheoraenc.
struct TheoraClipSpec
{
    int width = 32; // picture region
    int height = 16;
    int picX = 0; // offset of the picture in the coded frame (padded to 16)
    int picY = 0;
    int frames = 5;
    int fpsNumerator = 30;
    int fpsDenominator = 1;
    TheoraChroma chroma = TheoraChroma::Yuv420;
    // Colour of a picture pixel of a frame; the default gives each frame a
    // flat colour of its own (FrameColor).
    std::function<Rgb(int frame, int x, int y)> pixel;
    // Puts a non-Theora logical stream (its BOS page and data pages) before
    // and around the Theora one.
    bool otherStreamFirst = false;
    // With channels above 0, a Vorbis tone of the clip's length is muxed in.
    int audioChannels = 0;
    int audioRate = 22050;
};

// The flat colour the default pixel function gives frame n.
Rgb FrameColor(int frame);

// The Ogg bytes of the clip.
std::vector<unsigned char> EncodeTheoraClip(const TheoraClipSpec& spec);

// A data source over a copy of some bytes.
class TheoraBufferSource : public TheoraDataSource
{
public:
    explicit TheoraBufferSource(std::vector<unsigned char> bytes, std::string name = "buffer");
    int read(void* output, int nBytes) override;
    std::string repr() override { return m_Name; }
    void seek(unsigned long byteIndex) override;
    unsigned long size() override { return static_cast<unsigned long>(m_Bytes.size()); }
    unsigned long tell() override { return m_Position; }

private:
    std::vector<unsigned char> m_Bytes;
    std::string m_Name;
    unsigned long m_Position = 0;
};

} // namespace qortest
