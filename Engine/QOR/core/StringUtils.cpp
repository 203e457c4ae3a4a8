/*
 * Number, time, path and encoding helpers for narrow and wide strings. They keep no state and
 * return new strings; both replace functions share one template.
 */
#include "QOR/core/StringUtils.h"

#include "QOR/core/ColorConvert.h"
#include "win32/Utf8.h"

#include <sstream>

namespace QOR
{
std::string IntToString(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::wstring IntToWString(int value)
{
    std::wostringstream out;
    out << value;
    return out.str();
}

// Minutes are not carried into hours: 125 seconds gives "02:05" and 6000 gives "100:00".
std::wstring FormatTimeMMSS(float seconds)
{
    int minutes = FloatToIntSafe(seconds / 60.0f);
    int rest = FloatToIntSafe(seconds - float(minutes) * 60.0f);
    std::wstring m = IntToWString(minutes);
    if (minutes < 10)
        m = L"0" + m;
    std::wstring s = IntToWString(rest);
    if (rest < 10)
        s = L"0" + s;
    return m + L":" + s;
}

namespace
{
template <typename S> S Replace(S text, const S& what, const S& with, bool all)
{
    // An empty search text matches at every position, so without this exit the loop might never
    // end.
    if (what.empty())
        return text;
    typename S::size_type pos = 0;
    while ((pos = text.find(what, pos)) != S::npos)
    {
        text.replace(pos, what.size(), with);
        if (!all)
            break;
        // Skipping the inserted text also guarantees progress when the replacement contains the
        // search text, as in "a" to "aa".
        pos += with.size();
    }
    return text;
}
} // namespace

std::string ReplaceInString(std::string text, const std::string& what, const std::string& with, bool all)
{
    return Replace(std::move(text), what, with, all);
}

std::wstring ReplaceInWString(std::wstring text, const std::wstring& what, const std::wstring& with, bool all)
{
    return Replace(std::move(text), what, with, all);
}

// Only the last part goes: "a.tar.gz" becomes "a.tar", while GetExtension gives "gz" without the
// dot.
std::string RemoveExtension(const std::string& path)
{
    std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetExtension(const std::string& path)
{
    std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::wstring Utf8ToWide(const std::string& text)
{
    return win32::Utf8ToWide(text.data(), text.size());
}

std::string WideToUtf8(const std::wstring& text)
{
    return win32::WideToUtf8(text.data(), text.size());
}
} // namespace QOR
