#pragma once
// The one Ogg Theora encoder, for the data generator and the test fixtures:
// RGB pictures in, BT.601 studio-range YCbCr frames out. The serial is the
// caller's, so the same frames give the same bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace encoders
{
enum class TheoraChroma
{
    Yuv420,
    Yuv422,
    Yuv444,
};

struct TheoraFormat
{
    int width = 32; // the picture
    int height = 16;
    int picX = 0; // the picture's offset in the coded frame (padded to whole macro blocks)
    int picY = 0;
    int fpsNumerator = 30;
    int fpsDenominator = 1;
    TheoraChroma chroma = TheoraChroma::Yuv420;
    int quality = 48; // 0..63
    int serial = 1;
    bool rec470bg = false;  // marks the colour space; else "unspecified"
    std::string encoderTag; // into the comments when given
};

struct Rgb8
{
    uint8_t r, g, b;
};

class TheoraEncoder
{
public:
    // Throws std::runtime_error when the encoder refuses the format.
    explicit TheoraEncoder(const TheoraFormat& format);
    ~TheoraEncoder();
    TheoraEncoder(const TheoraEncoder&) = delete;
    TheoraEncoder& operator=(const TheoraEncoder&) = delete;

    // The identification header's page into bos, the other headers' pages into rest.
    void Headers(std::vector<uint8_t>& bos, std::vector<uint8_t>& rest);
    // One frame: pixel(x, y) for every point of the picture; last marks the
    // end of the stream. With flush the frame's pages are closed at once (to
    // interleave with a sound stream by time), else they are cut when full.
    void AddFrame(const std::function<Rgb8(int x, int y)>& pixel, bool last, std::vector<uint8_t>& out,
                  bool flush = false);
    // Closes the pages still open.
    void Finish(std::vector<uint8_t>& out);

private:
    struct State;
    std::unique_ptr<State> m_State;
};
} // namespace encoders
