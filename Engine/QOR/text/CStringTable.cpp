/*
 * Loads a spreadsheet saved as XML and answers key lookups in the current locale. Load settles the
 * locale, and Parse turns the first worksheet into one vector of texts per locale column, with
 * m_KeyRows giving each key's index into those vectors. Lookup follows a text starting with # to
 * another key and stores what it finds in place. A found text is returned by reference into the
 * vectors, so the next Load makes that reference invalid.
 */
#include "QOR/text/CStringTable.h"

#include "QOR/core/StringUtils.h"
#include "QOR/fs/IFileSystem.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace QOR
{
namespace
{
// Column and row numbers past this are not followed (a damaged index would
// otherwise make the positions overflow).
constexpr long kMaxPosition = 1L << 20;

// Spreadsheet programs write the names with or without a namespace prefix.
const char* LocalName(const char* name)
{
    // "ss:Index" gives "Index"; a name without a colon is returned whole.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsElement(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), name) == 0;
}

// Gives an empty node when nothing matches. Searching that node finds nothing either, so calls can
// be nested without checks.
pugi::xml_node FirstChild(const pugi::xml_node& parent, const char* name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (IsElement(child, name))
            return child;
    return pugi::xml_node();
}

pugi::xml_attribute FindAttribute(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), name) == 0)
            return a;
    return pugi::xml_attribute();
}

// A 1-based "Index" turned into a 0-based position; -1 when absent or unusable.
long ReadIndex(const pugi::xml_node& node)
{
    pugi::xml_attribute index = FindAttribute(node, "Index");
    if (!index)
        return -1;
    long value = std::strtol(index.value(), nullptr, 10);
    // An index of 5 gives 4; 0, text that is not a number or a value past the limit gives -1,
    // which callers ignore as it is never greater than their position.
    return value >= 1 && value <= kMaxPosition ? value - 1 : -1;
}

// The text of the cell's "Data" element (its first element when none is so
// named), rich-text runs inside it joined.
std::string CellText(const pugi::xml_node& cell)
{
    pugi::xml_node data = FirstChild(cell, "Data");
    if (!data)
        for (pugi::xml_node child = cell.first_child(); child && !data; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                data = child;
    std::string text;
    // Walks the tree below data in document order without recursion: text "a", an element holding
    // "b", then text "c" give "abc". An empty data node ends the loop at once.
    for (pugi::xml_node node = data.first_child(); node;)
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        if (node.first_child())
            node = node.first_child();
        else
        {
            // Climbs to the nearest ancestor with a next sibling. Stopping at data keeps the walk
            // from running on into its siblings.
            while (node != data && !node.next_sibling())
                node = node.parent();
            node = node == data ? pugi::xml_node() : node.next_sibling();
        }
    }
    return text;
}

struct Cell
{
    std::string text;
    bool merged = false;
};

// The row's cells by column position, skipped cells (ss:Index) and merged
// spans (ss:MergeAcross) taken into account.
std::map<long, Cell> ReadCells(const pugi::xml_node& row)
{
    std::map<long, Cell> cells;
    long position = 0;
    for (pugi::xml_node cell = row.first_child(); cell && position <= kMaxPosition;
         cell = cell.next_sibling())
    {
        if (!IsElement(cell, "Cell"))
            continue;
        long index = ReadIndex(cell);
        // An index can only move forward; one that points back is ignored, so it cannot overwrite
        // a cell already read.
        if (index > position)
            position = index;
        pugi::xml_attribute merge = FindAttribute(cell, "MergeAcross");
        cells[position] = Cell{CellText(cell), bool(merge)};
        // MergeAcross counts the extra columns covered: a cell at 3 with a value of 2 puts the
        // next one at 6. The clamp keeps the sum from overflowing.
        long span = merge ? std::clamp(std::strtol(merge.value(), nullptr, 10), 0L, kMaxPosition) : 0;
        position += 1 + span;
    }
    return cells;
}
} // namespace

CStringTable::CStringTable() : m_MissingKeyText(L"default_text") {}

void CStringTable::Load(const std::string& path)
{
    Load(path, m_LocaleSource ? m_LocaleSource() : std::string());
}

void CStringTable::Load(const std::string& path, const std::string& locale)
{
    m_Locale = locale;
    // Without a file system the locale is "en" as well, whatever was asked for.
    if (!m_FileSystem || !m_FileSystem->IsDirectory("localization/" + locale))
        m_Locale = "en";
    IResource* resource = m_Cache ? m_Cache->GetResource(path) : nullptr;
    CXMLResource* xml = dynamic_cast<CXMLResource*>(resource);
    // A list that cannot be read parses as an empty node, which clears the old texts; lookups then
    // return the missing-key text.
    Parse(xml ? xml->GetRoot() : pugi::xml_node());
    if (resource)
        resource->Release();
}

// Expects a fixed layout, counted from 0: row 1 names the locales from column 2 on, and the rows
// after it hold a key in column 0 and its texts under the locale columns. Row 0 and column 1 are
// not used.
void CStringTable::Parse(const pugi::xml_node& workbook)
{
    m_Texts.clear();
    m_KeyRows.clear();
    m_ColumnLocales.clear();

    pugi::xml_node table = FirstChild(FirstChild(workbook, "Worksheet"), "Table");
    std::vector<std::map<long, Cell>> keyRows;
    long position = 0;
    for (pugi::xml_node row = table.first_child(); row && position <= kMaxPosition; row = row.next_sibling())
    {
        if (!IsElement(row, "Row"))
            continue;
        long index = ReadIndex(row);
        if (index > position)
            position = index;
        std::map<long, Cell> cells = ReadCells(row);
        if (position == 1)
        {
            for (const auto& [column, cell] : cells)
                if (column >= 2 && !cell.text.empty())
                    m_ColumnLocales[int(column)] = cell.text;
        }
        else if (position >= 2)
        {
            auto first = cells.find(0);
            // Rows whose first cell is absent, empty or merged carry no key and are left out, so
            // an index in keyRows is not a row number of the sheet.
            if (first != cells.end() && !first->second.text.empty() && !first->second.merged)
            {
                // A key given twice keeps the later row.
                m_KeyRows[first->second.text] = int(keyRows.size());
                // The index stored above is the size before this push. When a key repeats, its
                // earlier row stays in keyRows without a reference, which keeps the other indexes
                // right.
                keyRows.push_back(std::move(cells));
            }
        }
        ++position;
    }

    for (const auto& [column, locale] : m_ColumnLocales)
    {
        std::vector<std::wstring>& texts = m_Texts[locale];
        // Every vector gets one slot per kept row, so an index from m_KeyRows fits each locale. If
        // two columns name the same locale, the later one replaces the earlier one's texts.
        texts.assign(keyRows.size(), std::wstring());
        for (std::size_t r = 0; r < keyRows.size(); ++r)
        {
            auto cell = keyRows[r].find(column);
            bool empty = cell == keyRows[r].end() || cell->second.text.empty();
            texts[r] = Utf8ToWide(empty ? std::string("!no_text!") : cell->second.text);
        }
    }
}

const std::wstring& CStringTable::GetString(const std::string& key)
{
    return Lookup(key, 0);
}

const std::wstring& CStringTable::Lookup(const std::string& key, int depth)
{
    // Ends references that go in a circle, such as two texts naming each other's keys. Each level
    // stores its result on the way back, so the texts in the circle end up as the missing-key
    // text.
    if (depth > kMaxReferenceDepth)
        return m_MissingKeyText;
    auto row = m_KeyRows.find(key);
    auto texts = m_Texts.find(m_Locale);
    // A locale without a column in the sheet ends here too; no other locale is tried.
    if (row == m_KeyRows.end() || m_Locale.empty() || texts == m_Texts.end() || row->second < 0 ||
        std::size_t(row->second) >= texts->second.size())
        return m_MissingKeyText;
    std::wstring& text = texts->second[std::size_t(row->second)];
    if (!text.empty() && text[0] == L'#')
    {
        // The text "#ok" looks up the key "ok". The result replaces it, so later calls need not
        // follow the reference again. No vector changes size meanwhile, so text stays a valid
        // reference through the recursion.
        const std::wstring& resolved = Lookup(WideToUtf8(text.substr(1)), depth + 1);
        // Copied first: resolved may be this very text.
        std::wstring copy = resolved;
        text = std::move(copy);
    }
    return text;
}
} // namespace QOR
