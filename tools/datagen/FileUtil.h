#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
// Creates the parent folders of path as needed. All of these throw
// std::runtime_error when the file system refuses.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
} // namespace datagen
