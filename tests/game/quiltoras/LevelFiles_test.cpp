// The level format's own reading rules, which decide what the loader sees.
#include "quiltoras/LevelFiles.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;

// Runs short XML strings through pugixml into the level-reading functions and compares the
// results. The caller owns the document because the returned node is only a handle into it and
// would dangle if the document were local here.
pugi::xml_node Parse(pugi::xml_document& doc, const char* xml)
{
    EXPECT_TRUE(doc.load_string(xml));
    return doc.document_element();
}

TEST(LevelFiles, MaterialNamesAreExactAndAnythingElseIsOne)
{
    // Matching is case-sensitive and untrimmed, so "Paper" and "stone " with its trailing blank
    // fall to 1 like an unknown or empty name.
    const std::pair<const char*, int> cases[] = {{"paper", 2}, {"glass", 3}, {"cloth", 4}, {"stone", 5},
                                                 {"Paper", 1}, {"", 1},      {"wood", 1},  {"stone ", 1}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(MaterialFromName(name), number) << name;
}

TEST(LevelFiles, AttributesReadAsTheFormatSays)
{
    pugi::xml_document doc;
    pugi::xml_node n = Parse(doc, R"(<level a="yes" b="no" c="0" d="True" e="1" f="12abc" g="-3" h="2.5"/>)");
    EXPECT_TRUE(ReadLevelBool(n, "a"));
    EXPECT_FALSE(ReadLevelBool(n, "b"));
    EXPECT_FALSE(ReadLevelBool(n, "c"));
    EXPECT_TRUE(ReadLevelBool(n, "d"));
    EXPECT_TRUE(ReadLevelBool(n, "e"));
    EXPECT_FALSE(ReadLevelBool(n, "missing"));
    EXPECT_EQ(ReadLevelInt(n, "f"), 12);
    EXPECT_EQ(ReadLevelInt(n, "g"), -3);
    EXPECT_EQ(ReadLevelInt(n, "missing"), 0);
    EXPECT_FLOAT_EQ(ReadLevelReal(n, "h"), 2.5f);
    EXPECT_FLOAT_EQ(ReadLevelReal(n, "missing"), 0.0f);
}

TEST(LevelFiles, ALevelIsFoundByItsNumberWrittenInDecimal)
{
    pugi::xml_document doc;
    pugi::xml_node root = Parse(doc, R"(<levels><level level_in_game="01" id="9"/>
        <level level_in_game="1" id="7"/><level level_in_game="1" id="8"/></levels>)");
    // The entry written "01" comes first but is passed over, so the text has to be exactly "1"; of
    // the two that match, the first wins and gives id 7.
    EXPECT_EQ(ReadLevelInt(FindLevelEntry(root, 1), "id"), 7);
    EXPECT_FALSE(FindLevelEntry(root, 2));
}
} // namespace
