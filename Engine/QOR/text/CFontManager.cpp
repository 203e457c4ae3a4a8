/*
 * Reads a list of bitmap fonts and the BMFont XML description of each into glyph and kerning
 * tables kept by font name. LoadFonts passes each font element to LoadFont, which has
 * ParseDescription fill a local description and then moves it into the map. Missing elements act
 * as empty pugixml nodes and missing numbers read as 0, so an incomplete file still gives a usable
 * description. Each XML resource is released only after its nodes have been read.
 */
#include "QOR/text/CFontManager.h"

#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace QOR
{
namespace
{
// A missing attribute has an empty value, which strtol reads as 0. Where long is 64 bits wide the
// clamp matters: 3000000000 becomes 2147483647.
int ReadInt(const pugi::xml_node& node, const char* name)
{
    long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float ReadFloat(const pugi::xml_node& node, const char* name)
{
    // strtod also accepts "inf" and "nan", so a result must not be cast to int without a check;
    // see TruncateToInt.
    return float(std::strtod(node.attribute(name).value(), nullptr));
}

// The size of a table: its count, grown to hold every listed element (a
// missing or negative count reads as 0), within the table limit.
std::size_t TableSize(const pugi::xml_node& table, const char* item)
{
    // A count of 2 with 5 listed elements gives 5; a count of 100 with 5 listed gives 100, the
    // other 95 entries keeping their default values.
    long count = std::max(0L, std::strtol(table.attribute("count").value(), nullptr, 10));
    long listed = 0;
    for (pugi::xml_node child = table.child(item); child && listed < CFontManager::kMaxTableEntries;
         child = child.next_sibling(item))
        ++listed;
    return std::size_t(std::min<long>(std::max(count, listed), CFontManager::kMaxTableEntries));
}

// "nan" reads as 0 (as an unreadable number does), the infinities and huge
// values as the int limits.
int TruncateToInt(float value)
{
    // Tested first because clamp lets nan through, and casting that to int is undefined. The clamp
    // works in double, as float cannot hold INT_MAX exactly.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(double(value), double(INT_MIN), double(INT_MAX)));
}

// Counts elements only, so comments and text between them do not shift the result. Gives an empty
// node when there are fewer than two.
pugi::xml_node SecondElement(const pugi::xml_node& parent)
{
    int seen = 0;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && ++seen == 2)
            return child;
    return pugi::xml_node();
}
} // namespace

void CFontManager::ParseDescription(const pugi::xml_document& document, FontDescription& font)
{
    // Found by position, not by name: the element order in the file matters here, while the other
    // sections are found by name.
    pugi::xml_node common = SecondElement(document.document_element());
    pugi::xml_node root = document.child("font");
    float scaleW = ReadFloat(common, "scaleW");
    float scaleH = ReadFloat(common, "scaleH");
    // A zero, negative or unreadable scale gives zero UVs, never infinite ones.
    float invW = scaleW > 0.0f ? 1.0f / scaleW : 0.0f;
    float invH = scaleH > 0.0f ? 1.0f / scaleH : 0.0f;
    font.m_LineHeight = TruncateToInt(ReadFloat(common, "lineHeight"));

    pugi::xml_node chars = root.child("chars");
    font.m_Glyphs.assign(TableSize(chars, "char"), Glyph());
    std::size_t index = 0;
    for (pugi::xml_node c = chars.child("char"); c && index < font.m_Glyphs.size();
         c = c.next_sibling("char"))
    {
        Glyph& glyph = font.m_Glyphs[index++];
        float x = ReadFloat(c, "x");
        float y = ReadFloat(c, "y");
        glyph.m_Width = ReadFloat(c, "width");
        glyph.m_Height = ReadFloat(c, "height");
        glyph.m_XOffset = ReadInt(c, "xoffset");
        glyph.m_YOffset = ReadInt(c, "yoffset");
        glyph.m_XAdvance = ReadInt(c, "xadvance");
        glyph.m_Id = uint16_t(ReadInt(c, "id"));
        // The box grows by half a texel on each side. With scaleW 256, x 10 and width 20, the left
        // edge is 9.5 / 256 and the right edge 30.5 / 256.
        glyph.m_UVLeft = x * invW - 0.5f * invW;
        glyph.m_UVTop = y * invH - 0.5f * invH;
        glyph.m_UVRight = (x + glyph.m_Width) * invW + 0.5f * invW;
        glyph.m_UVBottom = (y + glyph.m_Height) * invH + 0.5f * invH;
    }
    // Lookups search by halves: the table is put in id order whatever the
    // file's order, and the ordinals follow the sorted positions.
    std::stable_sort(font.m_Glyphs.begin(), font.m_Glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.m_Id < b.m_Id; });
    // Done after the sort, or the ordinals would follow the file's order. Glyphs with equal ids
    // keep their file order, as the sort is stable.
    for (std::size_t i = 0; i < font.m_Glyphs.size(); ++i)
        font.m_Glyphs[i].m_Ordinal = int(i);
    font.m_GlyphCount = int(font.m_Glyphs.size());

    font.m_LetterSpacing = 1.0f;
    font.m_SpaceSize = 8;
    // Half the size, cut towards zero: 33 gives 16.
    font.m_HalfFontSize = int(float(ReadInt(root.child("info"), "size")) * 0.5f);

    pugi::xml_node kernings = root.child("kernings");
    // Unlike the glyphs, kerning pairs stay in file order, with any default entries at the end.
    font.m_KerningPairs.assign(TableSize(kernings, "kerning"), KerningPair());
    index = 0;
    for (pugi::xml_node k = kernings.child("kerning"); k && index < font.m_KerningPairs.size();
         k = k.next_sibling("kerning"))
    {
        KerningPair& pair = font.m_KerningPairs[index++];
        pair.m_First = ReadInt(k, "first");
        pair.m_Second = ReadInt(k, "second");
        pair.m_Amount = ReadInt(k, "amount");
    }
    font.m_KerningCount = int(font.m_KerningPairs.size());
}

void CFontManager::LoadFonts(const std::string& path)
{
    IResource* resource = m_Cache ? m_Cache->GetResource(path) : nullptr;
    // The cast gives null both for a missing resource and for one that is not XML; no font is
    // loaded then, but a resource of the wrong type is still released below.
    if (CXMLResource* xml = dynamic_cast<CXMLResource*>(resource))
        for (pugi::xml_node font : xml->GetRoot().children("font"))
            LoadFont(font);
    if (resource)
        resource->Release();
}

void CFontManager::LoadFont(const pugi::xml_node& element)
{
    std::string descPath = element.attribute("descPath").value();
    IResource* resource = m_Cache ? m_Cache->GetResource(descPath) : nullptr;
    // A description that is missing or not XML still yields an entry: the empty document fills in
    // the defaults, and the font is stored under its name with its texture path.
    FontDescription font;
    if (CXMLResource* xml = dynamic_cast<CXMLResource*>(resource))
        ParseDescription(xml->GetDocument(), font);
    else
        ParseDescription(pugi::xml_document(), font);
    font.m_TexturePath = element.attribute("texturePath").value();
    // Assigned in place: a label holding the old description keeps a valid one.
    m_Fonts[element.attribute("name").value()] = std::move(font);
    if (resource)
        resource->Release();
}

FontDescription& CFontManager::GetFont(const std::string& name)
{
    // std::map does not move its entries when others are added, so the reference outlasts later
    // loads.
    return m_Fonts[name];
}
} // namespace QOR
