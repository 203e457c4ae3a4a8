/*
 * Converts between UTF-8 and wide strings that hold one code point per character. Both directions
 * put U+FFFD in place of what they cannot represent, and a null text gives an empty string. The
 * length is explicit, so zero characters inside a text are converted like others.
 */
#include "win32/Utf8.h"

#include <cstdint>

namespace win32
{
std::wstring Utf8ToWide(const char* text, std::size_t length)
{
    std::wstring out;
    if (!text)
        return out;
    out.reserve(length);
    // Indexed by sequence length: the bytes C0 80 decode to 0, below the 0x80 that two bytes must
    // reach, and are rejected.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < length)
    {
        unsigned char c = (unsigned char)text[i];
        // The lead byte's top bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= length;
        for (std::size_t k = 1; ok && k < len; ++k)
        {
            unsigned char cc = (unsigned char)text[i + k];
            ok = (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Kept, an overlong form would not survive the way back (an overlong
        // zero would even end the text early).
        if (ok && len > 1 && (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok)
        {
            out.push_back(wchar_t(0xFFFD));
            // Moves on one byte only, so valid text right after a broken sequence is kept: E2 82
            // 41 gives U+FFFD twice, then "A".
            ++i;
            continue;
        }
        out.push_back(wchar_t(cp));
        i += len;
    }
    return out;
}

std::string WideToUtf8(const wchar_t* text, std::size_t length)
{
    std::string out;
    if (!text)
        return out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        uint32_t cp = uint32_t(text[i]);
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
            // For example, U+20AC becomes E2 82 AC.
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
} // namespace win32
