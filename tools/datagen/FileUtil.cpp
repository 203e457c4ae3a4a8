/*
 * Reads and writes whole files in binary mode, text going through the byte form, so no line ending
 * is translated on the way.
 */
#include "FileUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datagen
{
namespace
{
void MakeParent(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
}
} // namespace

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    MakeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its fail state, so opening needs no test of its own.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteFileText(const std::string& path, const std::string& text)
{
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace datagen
