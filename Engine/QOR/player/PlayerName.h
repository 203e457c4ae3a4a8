#pragma once
#include <cstddef>
#include <string>

namespace QOR
{
// The most characters the add-player window lets a name have; a longer name
// read from a file is cut to it.
constexpr size_t kMaxPlayerNameLength = 10;

// Lower case for the letters player names use: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic. It never looks at the process locale, so
// the result is the same under "C" as under any UTF-8 locale.
wchar_t LowerNameChar(wchar_t c);
std::wstring LowerName(const std::wstring& name);
bool SameName(const std::wstring& a, const std::wstring& b);
} // namespace QOR
