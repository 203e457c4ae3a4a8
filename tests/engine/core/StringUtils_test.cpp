/*
 * Checks the text helpers: time formatting, replacement, file extensions, number conversion and
 * the change between UTF-8 and wide strings. They return new strings and share no state.
 */
#include "QOR/core/StringUtils.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
TEST(FormatTimeMMSS, MinutesAndSecondsOfAtLeastTwoDigits)
{
    struct Case
    {
        float seconds;
        const wchar_t* text;
    };
    // Seconds are truncated, then split: 125 is 2 * 60 + 5, hence 02:05. Minutes are not rolled
    // into hours. A part below 10 gets a zero in front, which is why -30 reads 0-30.
    const Case cases[] = {
        {0.0f, L"00:00"},    {59.9f, L"00:59"},    {61.0f, L"01:01"},    {125.0f, L"02:05"},
        {3600.0f, L"60:00"}, {6000.0f, L"100:00"}, {-30.0f, L"00:0-30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QOR::FormatTimeMMSS(c.seconds), c.text) << c.seconds;
    QOR::FormatTimeMMSS(std::nanf("")); // defined for any input
    QOR::FormatTimeMMSS(1e30f);
}

TEST(ReplaceInString, FirstOrEveryOccurrence)
{
    EXPECT_EQ(QOR::ReplaceInString("a\\b\\c", "\\", "/", true), "a/b/c");
    EXPECT_EQ(QOR::ReplaceInString("a\\b\\c", "\\", "/", false), "a/b\\c");
    EXPECT_EQ(QOR::ReplaceInString("images/%LOCALE%/x.png", "%LOCALE%", "en", true), "images/en/x.png");
    EXPECT_EQ(QOR::ReplaceInString("abc", "x", "y", true), "abc");
    EXPECT_EQ(QOR::ReplaceInString("abc", "", "y", true), "abc"); // an empty pattern changes nothing
}

TEST(ReplaceInWString, PatternInsideTheReplacementIsNotReplacedAgain)
{
    EXPECT_EQ(QOR::ReplaceInWString(L"%s and %s", L"%s", L"[%s]", true), L"[%s] and [%s]");
    // The search goes on behind the inserted text. Starting again inside it would find the pattern
    // anew and not end.
    EXPECT_EQ(QOR::ReplaceInWString(L"%s%s", L"%s", L"%s%s", true), L"%s%s%s%s");
    EXPECT_EQ(QOR::ReplaceInWString(L"%s and %s", L"%s", L"5", false), L"5 and %s");
}

TEST(Extensions, LastDotAnywhereInThePath)
{
    EXPECT_EQ(QOR::GetExtension("images/cursor.png"), "png");
    EXPECT_EQ(QOR::RemoveExtension("images/cursor.png"), "images/cursor");
    // Without a dot, both functions return the whole path.
    EXPECT_EQ(QOR::GetExtension("images/cursor"), "images/cursor");
    EXPECT_EQ(QOR::RemoveExtension("images/cursor"), "images/cursor");
    // The last dot may stand in a folder name, so the result can contain a slash.
    EXPECT_EQ(QOR::GetExtension("a.b/file"), "b/file");
    EXPECT_EQ(QOR::RemoveExtension("x.tar.gz"), "x.tar");
}

TEST(IntToString, LikeAStringStream)
{
    EXPECT_EQ(QOR::IntToString(-42), "-42");
    EXPECT_EQ(QOR::IntToString(0), "0");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(QOR::IntToWString(-2147483647 - 1), L"-2147483648");
}

TEST(Utf8, RoundTripAndBrokenBytes)
{
    std::wstring wide = L"Gr\u00fc\u00dfe \u4e16 \U0001F600";
    EXPECT_EQ(QOR::Utf8ToWide(QOR::WideToUtf8(wide)), wide);
    EXPECT_EQ(QOR::Utf8ToWide("a\xC3"), std::wstring(L"a\uFFFD"));
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(QOR::Utf8ToWide("\xFF"
                              "b"),
              std::wstring(L"\uFFFDb"));
}
} // namespace
