#pragma once
// The one UTF-8 <-> wide (UTF-32 on Linux) conversion of the program: paths,
// window titles and texts all pass through here.
#include <string>

namespace win32
{
// Broken bytes, overlong forms, surrogates and values past U+10FFFF each
// become one U+FFFD, so a text survives the way back to UTF-8 unchanged.
std::wstring Utf8ToWide(const char* text, std::size_t length);
// Surrogates and values past U+10FFFF become U+FFFD.
std::string WideToUtf8(const wchar_t* text, std::size_t length);
} // namespace win32
