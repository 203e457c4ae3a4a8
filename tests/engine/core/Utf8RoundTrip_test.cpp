#include "QOR/core/StringUtils.h"

#include <gtest/gtest.h>

// A profile name read from a file goes back out through WideToUtf8; what the
// decoder keeps must survive that trip, and nothing may become a zero.
TEST(Utf8ToWide, BrokenSequencesBecomeReplacementCharactersThatRoundTrip)
{
    struct Case
    {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"valid two, three and four bytes", "\xd0\x98\xe2\x82\xac\xf0\x9f\x98\x80",
         L"\u0418\u20ac\U0001F600"},
        {"overlong zero", std::string("a\xc0\x80z"), L"a\ufffd\ufffdz"},
        {"overlong slash", "\xe0\x80\xaf", L"\ufffd\ufffd\ufffd"},
        {"surrogate", "\xed\xa0\x80", L"\ufffd\ufffd\ufffd"},
        {"past U+10FFFF", "\xf4\x9b\x9b\x9b", L"\ufffd\ufffd\ufffd\ufffd"},
        {"cut off", "x\xe2\x82", L"x\ufffd\ufffd"},
    };
    for (const Case& c : cases)
    {
        std::wstring wide = QOR::Utf8ToWide(c.utf8);
        EXPECT_EQ(wide, c.wide) << c.what;
        EXPECT_EQ(QOR::Utf8ToWide(QOR::WideToUtf8(wide)), wide) << c.what;
    }
}
