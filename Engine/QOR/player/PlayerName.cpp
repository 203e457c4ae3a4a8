/*
 * Compares player names without regard to case, using fixed ranges for Latin, Greek and Cyrillic
 * letters, so the result does not depend on the system's locale. SameName lowers both names
 * through LowerName, which maps them one character at a time.
 */
#include "QOR/player/PlayerName.h"

namespace QOR
{
namespace
{
// Blocks where capitals and small letters alternate, capital first.
bool InPairBlock(unsigned c, unsigned first, unsigned last)
{
    return c >= first && c <= last && ((c - first) % 2) == 0;
}
} // namespace

wchar_t LowerNameChar(wchar_t ch)
{
    unsigned c = unsigned(ch);
    if (c >= 'A' && c <= 'Z')
        return wchar_t(c + 32);
    if (c < 0xC0)
        return ch;
    // 0xD7 is the multiplication sign, sitting among the capitals without a small form.
    if (c <= 0xDE)
        return c == 0xD7 ? ch : wchar_t(c + 32);
    // Latin Extended-A
    if (c == 0x130)
        return L'i';
    // Its small form lies back in Latin-1, outside the pair blocks.
    if (c == 0x178)
        return wchar_t(0xFF);
    // The blocks are split where the capitals switch between even and odd codes: 0x139 is odd and
    // gives 0x13A.
    if (InPairBlock(c, 0x100, 0x12E) || InPairBlock(c, 0x132, 0x136) || InPairBlock(c, 0x139, 0x147) ||
        InPairBlock(c, 0x14A, 0x176) || InPairBlock(c, 0x179, 0x17D))
        return wchar_t(c + 1);
    // Greek
    if (c == 0x386)
        return wchar_t(0x3AC);
    if (c >= 0x388 && c <= 0x38A)
        return wchar_t(c + 37);
    if (c == 0x38C)
        return wchar_t(0x3CC);
    if (c == 0x38E || c == 0x38F)
        return wchar_t(c + 63);
    // Leaves out 0x3A2, which is no letter.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB))
        return wchar_t(c + 32);
    // Cyrillic
    if (c >= 0x400 && c <= 0x40F)
        return wchar_t(c + 80);
    if (c >= 0x410 && c <= 0x42F)
        return wchar_t(c + 32);
    if (c == 0x4C0)
        return wchar_t(0x4CF);
    if (InPairBlock(c, 0x460, 0x480) || InPairBlock(c, 0x48A, 0x4BE) || InPairBlock(c, 0x4C1, 0x4CD) ||
        InPairBlock(c, 0x4D0, 0x52E))
        return wchar_t(c + 1);
    return ch;
}

std::wstring LowerName(const std::wstring& name)
{
    std::wstring out = name;
    for (wchar_t& c : out)
        c = LowerNameChar(c);
    return out;
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    // Lowering never changes the length, so names of different lengths cannot match.
    return a.size() == b.size() && LowerName(a) == LowerName(b);
}
} // namespace QOR
