#pragma once
// Inside platform/d3d9 only: the image readers behind D3DX. All read from
// memory, reject damaged or oversized data and never end the program.
#include "png/PngCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3d9
{
enum class ImageKind
{
    Unknown,
    Png,
    Jpeg,
    Bmp,
};

struct ImageHeader
{
    ImageKind kind = ImageKind::Unknown;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;
};

// Sides above this are refused (the devices' texture limit).
constexpr unsigned kMaxImageSide = pngio::kMaxImageSide;

bool ReadImageHeader(const uint8_t* data, size_t size, ImageHeader& header);
// B, G, R, A rows top first, width * 4 bytes each; opaque when the file has no alpha.
bool DecodeImage(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>& pixels);

bool DecodeBmp(const uint8_t* data, size_t size, ImageHeader& header, std::vector<uint8_t>* pixels);
} // namespace d3d9
