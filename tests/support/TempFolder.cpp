/*
 * Gives each object a fresh folder of its own and deletes it, contents included, on destruction.
 * The other methods take paths relative to that folder.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace qortest
{
TempFolder::TempFolder()
{
    namespace fs = std::filesystem;
    const char* base = std::getenv("QOR_TEST_TMP");
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    // mkdtemp does not create missing parents, so the root must exist first.
    fs::create_directories(root);
    std::string pattern = (root / "qorXXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed under " + root.string());
    // An absolute path still holds if the working directory changes later.
    m_Path = fs::absolute(pattern).string();
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Path, error);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::path full = PathOf(relative);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    return full.string();
}

std::string TempFolder::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(PathOf(relative));
    return PathOf(relative);
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in)
        return "<missing>";
    // An empty file gives an empty string, distinct from the "<missing>" marker above.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& relative) const
{
    std::error_code error;
    return std::filesystem::exists(PathOf(relative), error);
}
} // namespace qortest
