#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
// RGBA8 PNG with no time stamp or other varying chunk, so equal pictures give
// equal bytes. Throws std::runtime_error when the file cannot be written.
std::vector<uint8_t> EncodePng(const Image& image);
void WritePng(const std::string& path, const Image& image);
// Any PNG, expanded to RGBA8. Throws std::runtime_error on a missing or bad file.
Image ReadPng(const std::string& path);
Image DecodePng(const std::vector<uint8_t>& bytes);
} // namespace datagen
