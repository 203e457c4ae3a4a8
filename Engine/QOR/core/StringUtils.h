#pragma once
#include <string>

namespace QOR
{
std::string IntToString(int value);
std::wstring IntToWString(int value);
// Minutes and seconds, each at least two digits, joined by ":".
std::wstring FormatTimeMMSS(float seconds);
// With all set, the search goes on after the inserted text, so a placeholder
// inside the replacement is never replaced again. An empty what does nothing.
std::string ReplaceInString(std::string text, const std::string& what, const std::string& with, bool all);
std::wstring ReplaceInWString(std::wstring text, const std::wstring& what, const std::wstring& with,
                              bool all);
// Both look for the last "." anywhere in the path; without one the whole path.
std::string RemoveExtension(const std::string& path);
std::string GetExtension(const std::string& path);

// UTF-8 <-> wide (UTF-32 here) conversions for paths and texts.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
} // namespace QOR
