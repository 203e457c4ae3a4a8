#include "QOR/core/StringUtils.h"

#include "QOR/core/ColorConvert.h"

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
    if (what.empty())
        return text;
    typename S::size_type pos = 0;
    while ((pos = text.find(what, pos)) != S::npos)
    {
        text.replace(pos, what.size(), with);
        if (!all)
            break;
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
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char c = (unsigned char)text[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c >> 5) == 0x6)
            cp = c & 0x1F, len = 2;
        else if ((c >> 4) == 0xE)
            cp = c & 0x0F, len = 3;
        else if ((c >> 3) == 0x1E)
            cp = c & 0x07, len = 4;
        else
            len = 0;
        if (len > 1)
        {
            if (i + len > text.size())
                len = 0;
            else
                for (size_t k = 1; k < len; ++k)
                {
                    unsigned char cc = (unsigned char)text[i + k];
                    if ((cc >> 6) != 0x2)
                    {
                        len = 0;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken too:
        // kept, they would not survive the way back to UTF-8 (an overlong
        // zero would even end the text early).
        static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (len > 1 && (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            len = 0;
        if (len == 0)
        {
            out.push_back(wchar_t(0xFFFD)); // a broken byte becomes one replacement character
            ++i;
            continue;
        }
        out.push_back(wchar_t(cp));
        i += len;
    }
    return out;
}

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
    {
        uint32_t cp = uint32_t(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80)
            out.push_back(char(cp));
        else if (cp < 0x800)
        {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
} // namespace QOR
