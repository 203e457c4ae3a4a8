#pragma once
// A unique folder under $QOR_TEST_TMP (or the system's temp folder), removed
// with everything in it when the object goes.
#include <string>

namespace qortest
{
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute, without a trailing "/".
    const std::string& Path() const { return m_Path; }
    std::string PathOf(const std::string& relative) const { return m_Path + "/" + relative; }
    // Writes relative (parent folders made as needed); returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string MakeFolder(const std::string& relative) const;
    // Whole content, or "<missing>" when it cannot be read.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_Path;
};
} // namespace qortest
