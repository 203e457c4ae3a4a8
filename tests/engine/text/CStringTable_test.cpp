/*
 * Loads spreadsheet workbooks built as XML strings into CStringTable and checks which text a key
 * yields in a locale. Table wires up the cache and file system and creates the locale folders,
 * Load writes a workbook and reads it, and Get narrows the wide result for comparison. Two
 * fallback texts tell failures apart: default_text stands for a key, column or reference that
 * leads nowhere, and !no_text! for a known key whose cell in the locale's column is blank.
 */
#include "QOR/text/CStringTable.h"

#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QOR;
using qortest::Printed;
using qortest::ResourceTree;

namespace
{
// The attributes are pasted right after the tag name, so a caller has to begin them with a space.
std::string Cell(const std::string& text, const std::string& attributes = "")
{
    return "<Cell" + attributes + "><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

// Texts fill the columns from the left: key, comment, en, ru. An empty string still writes a cell,
// which differs from leaving the cell out.
std::string Row(const std::vector<std::string>& texts, const std::string& attributes = "")
{
    std::string row = "<Row" + attributes + ">";
    for (const std::string& t : texts)
        row += Cell(t);
    return row + "</Row>";
}

// A workbook as a spreadsheet program exports it: namespaces, styles, a title
// row and a header naming the locale of each text column.
std::string Workbook(const std::string& keyRows, const std::string& header = "")
{
    // Keys begin in the third row, after the title and the header. The second worksheet also
    // defines "ok", so reading the wrong sheet would show up as a different text.
    return "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
           " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
           " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
           " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
           " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\"><Author>x</Author>"
           "</DocumentProperties>\n"
           " <Styles><Style ss:ID=\"Default\" ss:Name=\"Normal\"/></Styles>\n"
           " <Worksheet ss:Name=\"texts\">\n  <Table ss:ExpandedColumnCount=\"5\" x:FullColumns=\"1\">\n"
           "   <Column ss:Width=\"120\"/>\n   " +
           Row({"Texts"}) + "\n   " + (header.empty() ? Row({"key", "comment", "en", "ru"}) : header) +
           "\n   " + keyRows +
           "\n  </Table>\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"/>\n"
           " </Worksheet>\n <Worksheet ss:Name=\"second\"><Table>" +
           Row({"t"}) + Row({"key", "c", "en"}) + Row({"ok", "", "from the second sheet"}) +
           "</Table></Worksheet>\n</Workbook>\n";
}

// The table is given pointers into the tree, so the tree is declared first and destroyed last.
struct Table
{
    ResourceTree tree;
    CStringTable table;
    Table()
    {
        table.SetResourceManager(&tree.cache);
        table.SetFileSystem(&tree.fs);
        // These files exist to make the folders localization/en and localization/ru exist, which
        // is what decides whether a locale can be used.
        tree.Loose("localization/en/readme.txt", "en");
        tree.Loose("localization/ru/readme.txt", "ru");
    }
    void Load(const std::string& workbook, const std::string& locale = "en")
    {
        tree.Loose("xml/strings.xml", workbook);
        // Repeated loads reuse one path, so the cached copy has to go before the new workbook is
        // read.
        tree.cache.ReleaseUnused();
        table.Load("xml/strings.xml", locale);
    }
    std::string Get(const std::string& key) { return WideToUtf8Copy(table.GetString(key)); }
    // Despite the name, characters from 128 up become question marks. It suits ASCII texts; the
    // Cyrillic test compares wide strings instead.
    static std::string WideToUtf8Copy(const std::wstring& w)
    {
        std::string out;
        for (wchar_t c : w)
            out += c < 128 ? char(c) : '?';
        return out;
    }
};

const std::string kBasicRows = Row({"ok", "button", "OK", "Da"}) + Row({"cancel", "button", "Cancel", "Net"});
} // namespace

// A locale without a folder is replaced by en, and GetLocale reports the locale in use, not the
// one asked for.
TEST(CStringTable, LocaleSelection)
{
    const struct
    {
        const char* configured;
        const char* used;
        const char* ok;
    } cases[] = {
        {"en", "en", "OK"}, {"ru", "ru", "Da"}, {"de", "en", "OK"}, // no folder localization/de
    };
    for (const auto& c : cases)
    {
        Table t;
        t.Load(Workbook(kBasicRows), c.configured);
        EXPECT_EQ(t.table.GetLocale(), c.used) << c.configured;
        EXPECT_EQ(t.Get("ok"), c.ok) << c.configured;
        // One side is made a std::string so that the contents are compared; two char pointers
        // would compare addresses.
        EXPECT_EQ(t.Get("cancel"), c.used == std::string("ru") ? "Net" : "Cancel");
    }
}

// The fr folder exists, so the locale is accepted, but the header has no fr column and lookups
// find nothing. The fallback to en depends on the folder, not on the column.
TEST(CStringTable, ALocaleWithoutAColumnAndAnEmptyLocaleGiveTheMissingText)
{
    Table t;
    t.tree.Loose("localization/fr/readme.txt", "fr");
    t.Load(Workbook(kBasicRows), "fr");
    EXPECT_EQ(t.table.GetLocale(), "fr");
    EXPECT_EQ(t.Get("ok"), "default_text");

    // "localization/" itself is a folder, so an empty locale stays empty.
    t.Load(Workbook(kBasicRows), "");
    EXPECT_EQ(t.table.GetLocale(), "");
    EXPECT_EQ(t.Get("ok"), "default_text");
}

TEST(CStringTable, MissingKeyMissingWorksheetAndAReloadThatFails)
{
    Table t;
    t.Load(Workbook(kBasicRows));
    EXPECT_EQ(t.Get("ok"), "OK");
    EXPECT_EQ(t.Get("nothing"), "default_text");
    EXPECT_EQ(t.Get(""), "default_text");

    // A failed load also drops the texts loaded before: "ok" was "OK" and now gives the missing
    // text.
    std::string printed = Printed([&] { t.table.Load("xml/none.xml", "en"); });
    EXPECT_EQ(printed, "Info: Error: no such file - xml/none.xml\n");
    EXPECT_EQ(t.Get("ok"), "default_text");

    t.Load("<Workbook/>");
    EXPECT_EQ(t.Get("ok"), "default_text");
}

// A text beginning with # names another key to read instead: chain leads to title, title to ok,
// and ok gives "OK". A loop, a key naming itself and a bare # end in default_text.
TEST(CStringTable, ReferencesResolveOnceAndCyclesStop)
{
    Table t;
    t.Load(Workbook(Row({"title", "", "#ok", "#ok"}) + Row({"ok", "", "OK", "Da"}) +
                    Row({"loop_a", "", "#loop_b"}) + Row({"loop_b", "", "#loop_a"}) +
                    Row({"self", "", "#self"}) + Row({"hash", "", "#"}) + Row({"chain", "", "#title"})));
    EXPECT_EQ(t.Get("chain"), "OK");
    EXPECT_EQ(t.Get("title"), "OK");
    // Both calls must return the same string object, so resolving a reference does not build a new
    // text per lookup.
    const std::wstring* stored = &t.table.GetString("title");
    EXPECT_EQ(stored, &t.table.GetString("title"));
    EXPECT_EQ(t.Get("loop_a"), "default_text");
    EXPECT_EQ(t.Get("loop_b"), "default_text");
    EXPECT_EQ(t.Get("self"), "default_text");
    EXPECT_EQ(t.Get("hash"), "default_text");
}

// A row whose first cell is merged counts as a heading and gives no key, even when its text is
// "b". If skipped rows were counted for keys but not for texts, b would give a neighbour's text.
TEST(CStringTable, HeadingsAndEmptyKeysTakeNoRowNumber)
{
    Table t;
    t.Load(Workbook("<Row><Cell ss:MergeAcross=\"3\"><Data ss:Type=\"String\">Heading</Data></Cell></Row>" +
                    Row({"a", "", "A", "a-ru"}) + Row({"", "", "orphan", "orphan"}) + "<Row/>" +
                    "<Row><Cell ss:MergeAcross=\"1\"><Data ss:Type=\"String\">b</Data></Cell>" +
                    Cell("merged") + "</Row>" + Row({"b", "", "B", "b-ru"}) + Row({"a", "", "A again", ""})));
    EXPECT_EQ(t.Get("a"), "A again");
    EXPECT_EQ(t.Get("b"), "B");
    EXPECT_EQ(t.Get("Heading"), "default_text");
    // Switching the locale takes effect without loading the workbook again.
    t.table.SetLocale("ru");
    EXPECT_EQ(t.Get("b"), "b-ru");
    // The last row with a repeated key replaces the whole earlier row, blanks included, so "a-ru"
    // does not survive.
    EXPECT_EQ(t.Get("a"), "!no_text!");
}

// Columns count from 1, with en third and ru fourth. An ss:Index of 3 puts "E" in en and the next
// cell, "R", in ru. In the "wide" row a cell at 2 with MergeAcross 1 covers columns 2 and 3, so
// "R2" lands in 4 and en stays blank.
TEST(CStringTable, ShortRowsAndOmittedCellsKeepEveryTextInItsColumn)
{
    Table t;
    // Spreadsheet programs leave empty cells out and give the next one an ss:Index.
    t.Load(Workbook(
        Row({"only_key"}) + Row({"en_only", "c", "English"}) +
        "<Row><Cell><Data ss:Type=\"String\">ru_only</Data></Cell>" + Cell("Russian", " ss:Index=\"4\"") +
        "</Row>" + "<Row ss:Index=\"12\"><Cell><Data ss:Type=\"String\">no_comment</Data></Cell>" +
        Cell("E", " ss:Index=\"3\"") + Cell("R") + "</Row>" +
        "<Row><Cell><Data ss:Type=\"String\">wide</Data></Cell>" +
        Cell("spans comment and en", " ss:MergeAcross=\"1\" ss:Index=\"2\"") + Cell("R2") + "</Row>" +
        "<Row><Cell><Data ss:Type=\"String\">rich</Data></Cell><Cell/>"
        "<Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>Bo</B>ld "
        "<Font>text</Font></ss:Data></Cell></Row>" +
        Row({"last", "", "Last", "Posledny"})));
    // The "rich" row joins the text of nested elements: "Bo", "ld " and "text" become "Bold text".
    // "last" shows that the ss:Index of 12 on an earlier row does not disturb later ones.
    const struct
    {
        const char* key;
        const char* en;
        const char* ru;
    } cases[] = {
        {"only_key", "!no_text!", "!no_text!"},
        {"en_only", "English", "!no_text!"},
        {"ru_only", "!no_text!", "Russian"},
        {"no_comment", "E", "R"},
        {"wide", "!no_text!", "R2"},
        {"rich", "Bold text", "!no_text!"},
        {"last", "Last", "Posledny"},
    };
    for (const char* locale : {"en", "ru"})
    {
        t.table.SetLocale(locale);
        for (const auto& c : cases)
            EXPECT_EQ(t.Get(c.key), locale == std::string("en") ? c.en : c.ru) << c.key << " " << locale;
    }
}

// The blank header cell still takes column 4, so de names column 5 and "K-none" belongs to no
// locale.
TEST(CStringTable, HeaderCellsWithoutTextAndSkippedHeaderCells)
{
    Table t;
    t.tree.Loose("localization/de/readme.txt", "de");
    t.Load(Workbook(Row({"k", "", "K-en", "K-none", "K-de"}),
                    "<Row>" + Cell("key") + Cell("en", " ss:Index=\"3\"") + Cell("") + Cell("de") + "</Row>"),
           "de");
    EXPECT_EQ(t.Get("k"), "K-de");
    t.table.SetLocale("en");
    EXPECT_EQ(t.Get("k"), "K-en");
}

TEST(CStringTable, ReadsUtf8TextsAsWide)
{
    Table t;
    // The four bytes are the UTF-8 form of U+0414 and U+0430. Get would turn both into question
    // marks, so the wide string is compared directly.
    t.Load(Workbook(Row({"yes", "", "Yes", "\xD0\x94\xD0\xB0"})), "ru");
    EXPECT_EQ(t.table.GetString("yes"), std::wstring(L"\u0414\u0430"));
}
