/*
 * Pins down how profile values turn into text and back: volumes, flags, names, damaged documents
 * and the lowering of capitals. Most tests run a table of cases through one function or through
 * CBasePlayer::Load on a small document built in memory, so no files are involved.
 */
#include "QOR/player/CBasePlayer.h"
#include "QOR/player/PlayerName.h"
#include "QOR/player/ProfileFormat.h"

#include <gtest/gtest.h>

using namespace QOR;

// Like %g, this gives at most six significant digits and drops trailing zeros: 33.5 stays "33.5",
// while 1e7 needs eight digits and becomes "1e+07".
TEST(ProfileFormat, VolumesArePrintedLikePercentG)
{
    struct Case
    {
        float value;
        const char* text;
    } cases[] = {{50.0f, "50"}, {33.5f, "33.5"}, {100.0f, "100"},
                 {0.0f, "0"},   {0.1f, "0.1"},   {1e7f, "1e+07"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatVolume(c.value), c.text) << c.value;
}

// Each text is read both as a flag and as a volume. The flag goes by the first character, the
// volume by the leading number: "12abc" gives true and 12, but " 7.5" gives false, because it
// starts with a space, and still 7.5.
TEST(ProfileFormat, ValuesReadBackByTheReadingRules)
{
    struct Case
    {
        const char* text;
        bool flag;
        float volume;
    } cases[] = {
        {"1", true, 1.0f},
        {"T", true, 0.0f},
        {"Yes", true, 0.0f},
        {"true", true, 0.0f},
        {"y", true, 0.0f},
        {"0", false, 0.0f},
        {"false", false, 0.0f},
        {"", false, 0.0f},
        {"nan", false, 0.0f},
        {"inf", false, 0.0f},
        {" 7.5", false, 7.5f},
        {"12abc", true, 12.0f},
        // Volumes stay in the range the options window sets.
        {"1e30", true, 100.0f},
        {"100.5", true, 100.0f},
        {"100", true, 100.0f},
        {"-500", false, 0.0f},
    };
    for (const Case& c : cases)
    {
        pugi::xml_document document;
        pugi::xml_node system = document.append_child("system");
        system.append_child("fullscreen").append_attribute("value").set_value(c.text);
        system.append_child("sound_volume").append_attribute("value").set_value(c.text);
        CBasePlayer player;
        player.Load(document);
        EXPECT_EQ(player.m_Fullscreen, c.flag) << c.text;
        EXPECT_EQ(player.m_SoundVolume, c.volume) << c.text;
    }
}

TEST(ProfileFormat, MissingValuesReadAsFalseZeroAndEmpty)
{
    CBasePlayer player;
    // Whatever Reset puts in the fields must give way: a value absent from the document reads as
    // false, zero or empty, not as a default.
    player.Reset();
    pugi::xml_document document;
    ASSERT_TRUE(ParseDocument("<system><created value=\"true\"/></system>", document));
    player.Load(document);
    EXPECT_TRUE(player.m_Created);
    EXPECT_EQ(player.GetName(), L"");
    EXPECT_FALSE(player.m_Fullscreen);
    EXPECT_FALSE(player.m_CustomCursor);
    EXPECT_EQ(player.m_SoundVolume, 0.0f);
    EXPECT_EQ(player.m_MusicVolume, 0.0f);
}

TEST(ProfileFormat, NameLongerThanTheAddPlayerWindowAllowsIsCut)
{
    struct Case
    {
        const char* stored;
        const wchar_t* loaded;
    } cases[] = {
        {"Nine char", L"Nine char"},
        {"Ten chars!", L"Ten chars!"},
        {"Eleven char", L"Eleven cha"},
        // Characters, not bytes: each of these takes two in UTF-8.
        {"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99\xD0\x9A",
         L"\x410\x411\x412\x413\x414\x415\x416\x417\x418\x419"},
    };
    for (const Case& c : cases)
    {
        pugi::xml_document document;
        document.append_child("system").append_child("name").append_attribute("value").set_value(c.stored);
        CBasePlayer player;
        player.Load(document);
        EXPECT_EQ(player.GetName(), c.loaded) << c.stored;
        std::wstring salvaged;
        // The name can also be read without loading a player, and that path must cut at the same
        // ten characters. The Cyrillic case has 11 letters in 22 bytes; cutting at ten bytes would
        // leave five.
        ASSERT_TRUE(ReadProfileName(document, salvaged));
        EXPECT_EQ(salvaged, c.loaded) << c.stored;
    }
}

TEST(ProfileFormat, PartlyParsedDocumentIsDamaged)
{
    pugi::xml_document document;
    // Parsing fails, yet the elements read before the break stay in the document, which is what
    // lets the name be recovered.
    EXPECT_FALSE(ParseDocument("<system><name value=\"Half\"/><created", document));
    std::wstring name;
    EXPECT_TRUE(ReadProfileName(document, name));
    EXPECT_EQ(name, L"Half");
    EXPECT_FALSE(ParseDocument("", document));
    EXPECT_TRUE(ParseDocument("<config current_player=\"1\"/>", document));
}

// The distance between the cases varies: А to а is 32, Ё to ё is 80, Ł to ł is 1. The last row
// must stay as it is; adding 32 across the whole Latin range would turn × into ÷ and ß into ÿ.
TEST(PlayerName, LowersLatinGreekAndCyrillicCapitals)
{
    struct Case
    {
        const wchar_t* upper;
        const wchar_t* lower;
    } cases[] = {
        {L"ABCXYZ", L"abcxyz"},       {L"ÀÉÎÕÜÞ", L"àéîõüþ"},   {L"ŁŚŻŹĆŃ", L"łśżźćń"},
        {L"ΑΒΓΩΆΏ", L"αβγωάώ"},       {L"АБВЯЁЇЎ", L"абвяёїў"}, {L"ҐӘӨҮ", L"ґәөү"},
        {L"×÷ß 1-2_ё", L"×÷ß 1-2_ё"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LowerName(c.upper), c.lower);
}
