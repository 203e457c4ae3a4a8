/*
 * Turns an Image into PNG bytes and back through the pngio codec, with the path versions wrapping
 * the byte versions in file access; a codec failure comes out as std::runtime_error.
 */
#include "PngFile.h"

#include "FileUtil.h"

#include "png/PngCodec.h"

#include <stdexcept>

namespace datagen
{
std::vector<uint8_t> EncodePng(const Image& image)
{
    std::vector<uint8_t> out = pngio::EncodeRgbaPng(image.Width(), image.Height(), image.Pixels().data());
    if (out.empty())
        throw std::runtime_error("png: the picture cannot be encoded");
    return out;
}

void WritePng(const std::string& path, const Image& image)
{
    WriteFileBytes(path, EncodePng(image));
}

Image DecodePng(const std::vector<uint8_t>& bytes)
{
    pngio::PngImage decoded;
    if (!pngio::DecodePng(bytes.data(), bytes.size(), decoded, pngio::ChannelOrder::Rgb, true))
        throw std::runtime_error("png: not a readable PNG file");
    Image image(decoded.width, decoded.height);
    // Replaces the buffer the constructor made, so its length must match the decoded width and
    // height.
    image.Pixels() = std::move(decoded.pixels);
    return image;
}

Image ReadPng(const std::string& path)
{
    return DecodePng(ReadFileBytes(path));
}
} // namespace datagen
