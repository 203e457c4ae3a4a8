#pragma once
#include "Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace encoders
{
class TheoraEncoder;
}

namespace datagen
{
// Encodes RGB frames (alpha ignored) into an Ogg Theora stream, 4:2:0, with
// a fixed serial so the same frames give the same bytes. Frames of any size
// up to the clip's are accepted; the picture is padded to whole macro blocks
// inside the stream. Throws std::runtime_error when the encoder refuses.
class TheoraWriter
{
public:
    TheoraWriter(int width, int height, int fps, int serial, int quality = 48);
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    void AddFrame(const Image& frame);
    // Ends the stream (the last frame carries the end mark) and returns the file.
    std::vector<uint8_t> Finish();

private:
    void Encode(const Image& frame, bool last);

    std::unique_ptr<encoders::TheoraEncoder> m_encoder;
    std::unique_ptr<Image> m_pending; // held back so the last one can be marked
    std::vector<uint8_t> m_out;
};
} // namespace datagen
