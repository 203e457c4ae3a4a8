// Every text the player can meet exists in both languages: each key of the
// string table has an English and a Russian text with the same placeholders,
// the Russian one is really translated, and every key that a layout, a
// trophy, a cut-scene or the game's code names is in the table.
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace
{
struct Texts
{
    std::string en;
    std::string ru;
};

// Columns are taken by position: cell 0 is the key, cell 2 the English text, cell 3 the Russian
// one. A file that fails to load is reported without stopping the test and gives an empty table.
std::map<std::string, Texts> ReadTable(const std::string& path)
{
    std::map<std::string, Texts> table;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node rows = doc.child("Workbook").child("Worksheet").child("Table");
    bool header = true;
    for (pugi::xml_node row : rows.children("Row"))
    {
        std::vector<std::string> cells;
        for (pugi::xml_node cell : row.children("Cell"))
            cells.push_back(cell.child("Data").text().get());
        // This test comes before the header check on purpose: a short title row above the column
        // names must not use up the header flag, or the column names would be stored as a key.
        if (cells.size() < 4)
            continue; // title and section rows
        if (header)
        {
            header = false; // the column names
            continue;
        }
        // A repeated key is reported but reading goes on, and the later row replaces the earlier
        // one.
        EXPECT_EQ(table.count(cells[0]), 0u) << "key given twice: " << cells[0];
        table[cells[0]] = Texts{cells[2], cells[3]};
    }
    return table;
}

// A multiset compares how often each placeholder occurs but not the order, since a translation may
// reorder words: "%s has %d" equals "%d: %s", while "%d/%d" differs from "%d".
std::multiset<std::string> Placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    static const std::regex placeholder("%[svid]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// Two adjacent letters are needed, so "100%" or "%d" doesn't count as a word and its Russian text
// may stay the same.
bool HasLatinWord(const std::string& text)
{
    static const std::regex word("[A-Za-z]{2,}");
    return std::regex_search(text, word);
}

bool HasCyrillic(const std::string& text)
{
    // U+0400..U+04FF are 0xD0 and 0xD1 lead bytes in UTF-8.
    return std::any_of(text.begin(), text.end(),
                       [](char c)
                       {
                           // Where char is signed, these bytes are negative and would never equal
                           // 0xD0 or 0xD1 without the cast.
                           unsigned char b = static_cast<unsigned char>(c);
                           return b == 0xD0 || b == 0xD1;
                       });
}

// Every key named by the data: "#key" texts anywhere, trophy names and
// descriptions, cut-scene subtitles. Value: the file that names it.
std::map<std::string, std::string> KeysNamedByData(const fs::path& root)
{
    std::map<std::string, std::string> keys;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / "xml"))
    {
        // strings.xml is the table the keys are checked against, so it isn't scanned as a place
        // that names them.
        if (!e.is_regular_file() || e.path().extension() != ".xml" || e.path().filename() == "strings.xml")
            continue;
        pugi::xml_document doc;
        if (!doc.load_file(e.path().c_str()))
            continue;
        const std::string file = fs::relative(e.path(), root).generic_string();
        // A local struct can't use the enclosing function's local variables, so the result map and
        // the file name are handed over as members before the traversal.
        struct Walker : pugi::xml_tree_walker
        {
            std::map<std::string, std::string>* keys;
            std::string file;
            bool for_each(pugi::xml_node& node) override
            {
                for (pugi::xml_attribute a : node.attributes())
                {
                    const std::string value = a.value();
                    const std::string name = a.name();
                    // The size test keeps a lone "#" from becoming an empty key; "#ok" is stored
                    // as "ok". Subtitle ids and trophy names and descriptions carry no "#" and are
                    // stored whole. A key named in several files keeps the last one visited.
                    if (value.size() > 1 && value[0] == '#')
                        (*keys)[value.substr(1)] = file;
                    else if ((std::string(node.name()) == "subtitle" && name == "id") ||
                             (file.find("trophy.xml") != std::string::npos && node.parent() &&
                              (name == "name" || name == "description")))
                        (*keys)[value] = file;
                }
                // Returning false would end the traversal at this node.
                return true;
            }
        } walker;
        walker.keys = &keys;
        walker.file = file;
        doc.traverse(walker);
    }
    return keys;
}

// Keys the game's code asks for by a literal name.
std::map<std::string, std::string> KeysNamedByCode(const fs::path& sources)
{
    std::map<std::string, std::string> keys;
    // The whitespace part also matches a line break after the bracket. Only a literal of
    // lower-case letters, digits and underscores is found, so a key put together at run time goes
    // unchecked.
    static const std::regex call("GetString\\(\\s*\"([a-z0-9_]+)\"");
    static const std::regex hashed("\"#([a-z0-9_]+)\"");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(sources))
    {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h"))
            continue;
        std::ifstream in(e.path());
        const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Both patterns run over the whole file, and capture group 1 is the bare key: "#ok" and
        // GetString("ok") both give "ok".
        for (const std::regex* pattern : {&call, &hashed})
            for (auto it = std::sregex_iterator(code.begin(), code.end(), *pattern);
                 it != std::sregex_iterator(); ++it)
                keys[(*it)[1].str()] = fs::relative(e.path(), sources).generic_string();
    }
    return keys;
}

TEST(GameTexts, EveryKeyHasBothLanguagesWithTheSamePlaceholders)
{
    ASSERT_TRUE(qortest::HasGeneratedData());
    const std::map<std::string, Texts> table = ReadTable(qortest::GeneratedDataRoot() + "xml/strings.xml");
    ASSERT_FALSE(table.empty());
    for (const auto& [key, texts] : table)
    {
        EXPECT_FALSE(texts.en.empty()) << key << ": no English text";
        EXPECT_FALSE(texts.ru.empty()) << key << ": no Russian text";
        // For "#ok" the key "ok" must exist. The remaining checks are skipped here because the row
        // of "ok" gets them on its own turn in this loop.
        if (!texts.en.empty() && texts.en[0] == '#')
        {
            // An alias names another key in both languages.
            EXPECT_EQ(texts.en, texts.ru) << key;
            EXPECT_EQ(table.count(texts.en.substr(1)), 1u) << key << " names a missing key";
            continue;
        }
        EXPECT_EQ(Placeholders(texts.en), Placeholders(texts.ru)) << key << ": placeholders differ";
        if (HasLatinWord(texts.en))
        {
            EXPECT_TRUE(HasCyrillic(texts.ru)) << key << ": Russian text looks untranslated: " << texts.ru;
        }
    }
}

TEST(GameTexts, EveryKeyTheDataOrTheCodeNamesIsInTheTable)
{
    ASSERT_TRUE(qortest::HasGeneratedData());
    const std::map<std::string, Texts> table = ReadTable(qortest::GeneratedDataRoot() + "xml/strings.xml");
    // The file name serves only the failure message; the lookup uses the key alone.
    for (const auto& [key, file] : KeysNamedByData(qortest::GeneratedDataRoot()))
        EXPECT_EQ(table.count(key), 1u) << file << " names the missing key " << key;
    for (const auto& [key, file] : KeysNamedByCode(fs::path(QOR_SOURCE_DIR) / "game"))
        EXPECT_EQ(table.count(key), 1u) << file << " asks for the missing key " << key;
}
} // namespace
