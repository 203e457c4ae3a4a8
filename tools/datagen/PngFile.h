#pragma once
#include "Image.h"

#include <array>
#include <string>
#include <vector>

namespace datagen
{
// RGBA8 PNG with no time stamp or other varying chunk, so equal pictures give
// equal bytes. Throws std::runtime_error when the file cannot be written.
std::vector<uint8_t> EncodePng(const Image& image);
void WritePng(const std::string& path, const Image& image);
// A picture's colours cut to at most 256 by median cut, exactly its own when
// it has no more. Clear, opaque and edge pixels are cut apart, so alpha 0 and
// 255 stay as they were.
struct Palette
{
    std::vector<std::array<uint8_t, 4>> colours; // RGBA, at most 256
    std::vector<uint8_t> indices;                // one per pixel, rows top first
    bool exact = false;
};
Palette MakePalette(const Image& image);
// An 8-bit palette PNG with the alphas in tRNS: a quarter of the bytes to
// inflate and far smaller files for pictures of few colours.
std::vector<uint8_t> EncodePalettedPng(const Image& image);
void WritePalettedPng(const std::string& path, const Image& image);

// Any PNG, expanded to RGBA8. Throws std::runtime_error on a missing or bad file.
Image ReadPng(const std::string& path);
Image DecodePng(const std::vector<uint8_t>& bytes);
} // namespace datagen
