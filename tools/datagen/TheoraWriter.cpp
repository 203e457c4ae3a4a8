/*
 * Feeds images to the Theora encoder one frame late, because the last frame must be marked as such
 * and AddFrame cannot know which one that is. The constructor writes the stream headers, each
 * AddFrame encodes the frame before it, and Finish encodes the one still held. All output collects
 * in m_out.
 */
#include "TheoraWriter.h"

#include "encoders/TheoraEncoder.h"

#include <stdexcept>

namespace datagen
{
namespace
{
encoders::TheoraFormat FormatOf(int width, int height, int fps, int serial, int quality)
{
    // With 4:2:0 one chroma sample covers two by two pixels, so both sides have to be even.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0)
        throw std::runtime_error("theora: bad clip size");
    encoders::TheoraFormat format;
    format.width = width;
    format.height = height;
    format.fpsNumerator = fps;
    format.quality = quality;
    format.serial = serial;
    format.encoderTag = "qor_datagen";
    return format;
}
} // namespace

TheoraWriter::TheoraWriter(int width, int height, int fps, int serial, int quality)
    : m_encoder(std::make_unique<encoders::TheoraEncoder>(FormatOf(width, height, fps, serial, quality)))
{
    std::vector<uint8_t> rest;
    m_encoder->Headers(m_out, rest);
    // The page with the identification header must open the stream, so the other headers follow
    // it.
    m_out.insert(m_out.end(), rest.begin(), rest.end());
}

// Defined here because the header only forward-declares the encoder, and unique_ptr needs the full
// type to delete it.
TheoraWriter::~TheoraWriter() = default;

void TheoraWriter::AddFrame(const Image& frame)
{
    if (m_pending)
        Encode(*m_pending, false);
    m_pending = std::make_unique<Image>(frame);
}

void TheoraWriter::Encode(const Image& frame, bool last)
{
    // A frame smaller than the clip leaves the rest of the picture black.
    auto pixel = [&frame](int x, int y)
    {
        if (x >= frame.Width() || y >= frame.Height())
            return encoders::Rgb8{0, 0, 0};
        const Rgba p = frame.Get(x, y);
        return encoders::Rgb8{p.r, p.g, p.b};
    };
    m_encoder->AddFrame(pixel, last, m_out);
}

std::vector<uint8_t> TheoraWriter::Finish()
{
    if (m_pending)
    {
        Encode(*m_pending, true);
        m_pending.reset();
    }
    m_encoder->Finish(m_out);
    // Moves the bytes out, so the writer is spent after this call. Without any frame they hold the
    // headers alone.
    return std::move(m_out);
}
} // namespace datagen
