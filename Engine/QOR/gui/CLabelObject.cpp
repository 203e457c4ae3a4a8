/*
 * Turns a string into glyph sprites inside a container and sizes the label to fit. SetFont copies
 * the font's metrics, takes the texture and calls SetText, which maps each character to an entry
 * of m_GlyphIndices, splits the entries into lines and passes each line through PlaceLine to
 * EmitLine. PlaceContainer then shifts the whole block for the hot-spot type. GetRunWidth reads
 * the same index array, so its results describe the text last laid out. A new hot spot needs a new
 * layout, while a new colour only repaints the existing sprites.
 */
#include "QOR/gui/CLabelObject.h"

#include "QOR/core/StringUtils.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CTextureResource.h"
#include "QOR/text/CFontManager.h"
#include "QOR/text/CStringTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace QOR
{
namespace
{
// Truncation toward zero that stays defined for values past the int range.
int Trunc(float value)
{
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2 to the power 31; the next float up no longer fits an
    // int.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return int(value);
}

// Font metrics come from files: their sums are taken in 64 bits and cut
// back to the int range instead of overflowing.
int64_t Wide(int value)
{
    return value;
}

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int HalfTowardZero(float w)
{
    // Halves and negates, dropping the fraction: a width of 101 gives -50.5 and so -50.
    return Trunc(-w / 2.0f);
}
} // namespace

CLabelObject::CLabelObject(const std::string& name) : CBaseObject(name)
{
    // Created here but attached only by SetFont. Until then it has no parent to delete it, which
    // is why the destructor checks the parent first.
    m_Container = new CContainerObject("TextContainer");
    m_LaidOutHotSpot = m_HotSpotType;
}

CLabelObject::~CLabelObject()
{
    if (m_Container && m_Container->GetParent() != this)
        delete m_Container;
    if (m_Texture)
        m_Texture->Release();
}

bool CLabelObject::HasGlyphTable() const
{
    // SetText tests this before any layout, and EmitLine relies on that when it reads m_Font
    // without a check of its own.
    return m_Font && m_GlyphCount > 0 && !m_Font->m_Glyphs.empty();
}

void CLabelObject::SetFont(FontDescription* font, const std::wstring& text)
{
    if (m_Container->GetParent() != this)
        AddChild(m_Container);
    m_Font = font;
    // A null font sets both counts to 0 but keeps the previous spacing, sizes and texture path.
    // The closing SetText then returns at once and the old text stays.
    m_GlyphCount = font ? int(font->m_Glyphs.size()) : 0;
    m_KerningCount = font ? int(font->m_KerningPairs.size()) : 0;
    if (font)
    {
        m_LetterSpacing = font->m_LetterSpacing;
        m_HalfFontSize = font->m_HalfFontSize;
        m_SpaceSize = font->m_SpaceSize;
        m_LineHeight = font->m_LineHeight;
        m_TexturePath = font->m_TexturePath;
    }
    m_InitialText = text;
    // One reference for the label; a second SetFont gives the first one back.
    CTextureResource* previous = m_Texture;
    // The new texture is fetched before the previous one is released, so a texture shared by both
    // fonts does not lose its last reference in between.
    m_Texture = nullptr;
    if (CResourceManager* cache = GetGuiServices().resources)
    {
        IResource* resource = cache->GetResource(m_TexturePath);
        m_Texture = dynamic_cast<CTextureResource*>(resource);
        // A resource of another kind cannot be used as the texture, so the reference just taken is
        // given back.
        if (resource && !m_Texture)
            resource->Release();
    }
    if (previous)
        previous->Release();
    SetText(text);
}

const Glyph* CLabelObject::FindGlyph(wchar_t character) const
{
    // Glyph ids have 16 bits. Without the range test a wider character would be cut to a wrong id:
    // 0x10041 would find the glyph of 0x0041, the letter A.
    if (!HasGlyphTable() || character < 0 || character > 0xFFFF)
        return nullptr;
    const std::vector<Glyph>& glyphs = m_Font->m_Glyphs;
    auto end = glyphs.begin() + std::min<std::size_t>(std::size_t(m_GlyphCount), glyphs.size());
    // The binary search needs the glyphs in ascending order of m_Id. It yields the first id not
    // below the wanted one, so equality must still be checked.
    auto found = std::lower_bound(glyphs.begin(), end, uint16_t(character),
                                  [](const Glyph& g, uint16_t id) { return g.m_Id < id; });
    return found != end && found->m_Id == uint16_t(character) ? &*found : nullptr;
}

// Scans the pairs in order and returns the amount of the first match, or 0 when the pair is not
// listed. The order of the two ids matters.
float CLabelObject::GetKerning(int first, int second) const
{
    if (!m_Font)
        return 0.0f;
    std::size_t count =
        std::min<std::size_t>(std::size_t(std::max(m_KerningCount, 0)), m_Font->m_KerningPairs.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const KerningPair& pair = m_Font->m_KerningPairs[i];
        if (pair.m_First == first && pair.m_Second == second)
            return float(pair.m_Amount);
    }
    return 0.0f;
}

float CLabelObject::GetRunWidth(int first, int end) const
{
    // The range is cut to the laid-out text, so a caret beyond either end is accepted and an empty
    // range measures 0.
    first = std::max(first, 0);
    end = std::min(end, int(m_GlyphIndices.size()));
    if (first >= end || !m_Font)
        return 0.0f;
    int best = 0;
    int run = 0;
    int previous = -1;
    for (int i = first; i < end; ++i)
    {
        int index = m_GlyphIndices[std::size_t(i)];
        if (index == kMissingGlyph)
            continue;
        if (index == kBlank)
            run = ClampToInt(Wide(run) + m_SpaceSize);
        else if (index == kLineFeed)
        {
            // A line feed closes a run, so a range over several lines gives the width of the
            // widest one and not their sum.
            best = std::max(best, run);
            run = 0;
        }
        else if (index >= 0 && std::size_t(index) < m_Font->m_Glyphs.size())
        {
            const Glyph& g = m_Font->m_Glyphs[std::size_t(index)];
            // With offset 1, advance 9, letter spacing 0, no kerning and a blank of 8, "A B"
            // measures 10 + 8 + 10 = 28. The fraction is dropped after every step, so the order of
            // the additions affects the result.
            run = Trunc(float(Wide(g.m_XOffset) + g.m_XAdvance) + m_LetterSpacing + float(run));
            if (previous >= 0)
                run = Trunc(GetKerning(previous, g.m_Id) + float(run));
            previous = g.m_Id;
        }
    }
    return float(std::max(best, run));
}

Color CLabelObject::GlyphOwnColor() const
{
    // The container hands the label's alpha (and, when both inherit, its
    // rgb) down to the glyphs: their own colour leaves that part at full, so
    // a label at alpha 128 draws its glyphs at 128.
    Color own = m_Color;
    own.a = 255;
    if (m_InheritColor && m_Container->GetInheritColor())
        own.r = own.g = own.b = 255;
    return own;
}

void CLabelObject::EmitLine(int x, int y, int start, int end)
{
    const float spacing = m_LetterSpacing;
    int pen = x;
    int previous = 0xFFFF;
    const Color own = GlyphOwnColor();
    for (int i = start; i < end; ++i)
    {
        int index = m_GlyphIndices[std::size_t(i)];
        if (index == kMissingGlyph || index == kLineFeed)
            continue;
        if (index == kBlank)
        {
            pen = Trunc(float(Wide(Trunc(spacing)) + m_SpaceSize) + float(pen));
            continue;
        }
        if (index < 0 || std::size_t(index) >= m_Font->m_Glyphs.size())
            continue;
        const Glyph& g = m_Font->m_Glyphs[std::size_t(index)];
        CGraphicsObject* sprite = new CGraphicsObject("char");
        sprite->SetTextureResource(m_Texture);
        UVRect uv;
        uv.uLeft = g.m_UVLeft;
        uv.vTop = g.m_UVTop;
        uv.uRight = g.m_UVRight;
        uv.vBottom = g.m_UVBottom;
        sprite->SetUV(uv);
        sprite->SetSizeF(g.m_Width, g.m_Height, 0.0f);
        // An upper-left hot spot makes the pen position the left edge of the sprite and the line's
        // y, plus the glyph's offset, its top.
        sprite->SetHotSpot(HS_UL);
        sprite->SetColor(own, true);
        sprite->SetColor(m_Color, false);
        // Kerning shifts the pen before the sprite is placed, so it moves this glyph and all that
        // follow on the line. The advance is added only after placement.
        pen = Trunc(GetKerning(previous, g.m_Id) + float(pen));
        sprite->SetPositionF(float(pen), float(Wide(y) + g.m_YOffset), 0.0f);
        m_Container->AddChild(sprite);
        pen = Trunc(float(Wide(g.m_XOffset) + g.m_XAdvance) + spacing + float(pen));
        previous = g.m_Id;
    }
}

void CLabelObject::PlaceLine(int start, int end, int top)
{
    // The width decides where the line starts: at 0 for left types, at -w for right ones and at
    // half of that for centred ones. Each line is measured separately, so short lines align with
    // long ones.
    const int w = Trunc(GetRunWidth(start, end));
    // Negated in 64 bits, because the negative of INT_MIN does not fit an int.
    const int left = ClampToInt(-Wide(w));
    const int raised = ClampToInt(Wide(top) - m_HalfFontSize);
    switch (m_HotSpotType)
    {
    case HS_UL:
    case HS_ML:
    case HS_CUSTOM:
        EmitLine(0, top, start, end);
        break;
    case HS_UR:
    case HS_DR:
        EmitLine(left, top, start, end);
        break;
    case HS_MU:
    case HS_MID:
    case HS_MD:
        EmitLine(HalfTowardZero(float(w)), raised, start, end);
        break;
    case HS_MR:
        EmitLine(left, raised, start, end);
        break;
    case HS_DL:
        EmitLine(0, raised, start, end);
        break;
    default:
        break;
    }
}

void CLabelObject::PlaceContainer(float height, float width)
{
    const float lh = float(m_LineHeight);
    switch (m_HotSpotType)
    {
    case HS_UL:
    case HS_MU:
    case HS_UR:
    case HS_MR:
        m_Container->SetAnchor(m_HotSpotType);
        m_Container->SetPositionF(0.0f, 0.0f, 0.0f);
        break;
    case HS_DR:
        // Laid out as HS_UR, from the upper-right corner of the label's box.
        m_Container->SetAnchor(HS_UR);
        m_Container->SetPositionF(0.0f, 0.0f, 0.0f);
        break;
    case HS_CUSTOM:
        // Laid out as HS_UL, from the upper-left corner of the label's box,
        // which lies the custom point away from the label's position.
        m_Container->SetAnchor(HS_MID);
        m_Container->SetPositionF(-m_CustomHotSpot.x, -m_CustomHotSpot.y, 0.0f);
        break;
    case HS_ML:
        m_Container->SetAnchor(HS_ML);
        // Height counts only the lines before the last. One line of 22 therefore goes to y -22,
        // and three lines, with height 44, go to -22 - 22 = -44.
        m_Container->SetPositionF(0.0f, -height * 0.5f - lh, 0.0f);
        break;
    case HS_MD:
        m_Container->SetPositionF(0.0f, -height * 0.5f - lh, 0.0f);
        break;
    case HS_DL:
        m_Container->SetPositionF(-width * 0.5f, -height * 0.5f - lh, 0.0f);
        break;
    default:
        // Each line break has raised the accumulator's offset by half a line. Three lines of 22
        // give -22, which puts the middle line where a single line would stand.
        m_Container->SetPositionF(0.0f, m_VerticalAccumulator, 0.0f);
        break;
    }
}

void CLabelObject::SetText(const std::wstring& text)
{
    if (!HasGlyphTable())
        return;
    // The sprites of the previous text go first, since EmitLine only adds.
    m_Container->RemoveAllChilds();
    m_Container->SetPositionF(0.0f, 0.0f, 0.0f);
    m_VerticalAccumulator = 0.0f;
    m_Text = text;
    m_LaidOutHotSpot = m_HotSpotType;

    const int length = int(std::min<std::size_t>(text.size(), INT_MAX));
    // One entry per character, including those without a glyph, so a position in the text is also
    // a position in this array. The text box depends on that when it measures up to its caret.
    m_GlyphIndices.assign(std::size_t(length), kMissingGlyph);
    for (int i = 0; i < length; ++i)
    {
        wchar_t c = text[std::size_t(i)];
        if (c == L' ')
            m_GlyphIndices[std::size_t(i)] = kBlank;
        else if (c == L'\n')
            m_GlyphIndices[std::size_t(i)] = kLineFeed;
        else if (const Glyph* g = FindGlyph(c))
            m_GlyphIndices[std::size_t(i)] = g->m_Ordinal;
    }

    const bool resetsAccumulator = m_HotSpotType == HS_UL || m_HotSpotType == HS_MU ||
                                   m_HotSpotType == HS_UR || m_HotSpotType == HS_DR ||
                                   m_HotSpotType == HS_CUSTOM;
    int lineStart = 0;
    int top = 0;
    float height = 0.0f;
    float widest = 0.0f;
    // Closes the line before end and starts the next one at next. Callers pass next beyond the
    // current lineStart, so every break makes progress and the loop ends even when the maximum
    // width is narrower than a glyph.
    auto endLine = [&](int end, int next)
    {
        PlaceLine(lineStart, end, top);
        widest = std::max(widest, GetRunWidth(lineStart, end));
        lineStart = next;
        top = ClampToInt(Wide(top) + m_LineHeight);
        height += float(m_LineHeight);
        m_VerticalAccumulator -= float(m_LineHeight) * 0.5f;
        if (resetsAccumulator)
            m_VerticalAccumulator = 0.0f;
    };

    int run = 0;
    for (int i = 0; i < length;)
    {
        int index = m_GlyphIndices[std::size_t(i)];
        if (index == kLineFeed)
        {
            endLine(i, i + 1);
            run = 0;
            i = lineStart;
            continue;
        }
        // A maximum width of 0 or less turns wrapping off, and only line feeds break the text.
        if (m_MaxWidth > 0.0f)
        {
            if (index == kBlank)
                run = ClampToInt(Wide(run) + m_SpaceSize);
            else if (index >= 0)
            {
                const Glyph& g = m_Font->m_Glyphs[std::size_t(index)];
                run = Trunc(float(Wide(g.m_XOffset) + g.m_XAdvance) + m_LetterSpacing + float(run));
            }
            if (float(run) >= m_MaxWidth)
            {
                // Looks back for the last blank of the line. If "one two" overflows at index 5,
                // the blank at 3 is found: the first line is 0 to 3, the blank is dropped and
                // scanning resumes at 4, so the start of "two" is measured again on its new line.
                int blank = -1;
                for (int j = i; j >= lineStart && blank < 0; --j)
                    if (m_GlyphIndices[std::size_t(j)] == kBlank)
                        blank = j;
                if (blank >= 0)
                    endLine(blank, blank + 1);
                else
                    endLine(i, i + 1);
                run = 0;
                i = lineStart;
                continue;
            }
        }
        ++i;
    }
    // The last line has no break after it and is placed here. It adds nothing to height; the size
    // below accounts for it with m_HalfFontSize, so three lines of 22 with a half size of 10 give
    // 10 + 44 = 54.
    PlaceLine(lineStart, length, top);
    widest = std::max(widest, GetRunWidth(lineStart, length));

    PlaceContainer(height, widest);
    SetSizeF(widest, float(m_HalfFontSize) + height, 0.0f);
}

void CLabelObject::OnHotSpotChanged()
{
    // A custom point may move without the type changing.
    if (m_HotSpotType != m_LaidOutHotSpot || m_HotSpotType == HS_CUSTOM)
    {
        // Recorded here as well, because SetText returns before its own assignment when the font
        // has no glyphs.
        m_LaidOutHotSpot = m_HotSpotType;
        SetText(m_Text);
    }
}

void CLabelObject::OnColorChanged()
{
    const Color own = GlyphOwnColor();
    for (CBaseObject* glyph : m_Container->GetChildren())
        glyph->SetColor(own, true);
}

void CLabelObject::LoadXmlAttributes(pugi::xml_node node)
{
    // Without a host's fonts and strings the label has no font and the key as its text.
    CFontManager* fonts = GetEngineFontManager();
    FontDescription* font = fonts ? &fonts->GetFont(node.attribute("font").value()) : nullptr;
    std::string utf8 = node.attribute("text").value();
    std::wstring text;
    CStringTable* strings = GetEngineStringTable();
    // A leading # marks a key of the string table: "#ok" looks up "ok". Other text is used as
    // written.
    if (!utf8.empty() && utf8[0] == '#' && strings)
        text = strings->GetString(utf8.substr(1));
    else
        text = Utf8ToWide(utf8);
    // Must run before the attributes below are read, because it overwrites spacing and space size
    // with the font's values. Whatever the layout sets then wins and is applied by one more layout
    // at the end.
    SetFont(font, text);

    bool again = false;
    if (node.attribute("letter_spacing"))
    {
        m_LetterSpacing = ReadXmlNumber(node, "letter_spacing", 0.0f);
        again = true;
    }
    if (node.attribute("space_size"))
    {
        m_SpaceSize = Trunc(ReadXmlNumber(node, "space_size", 0.0f));
        again = true;
    }
    if (node.attribute("max_width"))
    {
        m_MaxWidth = ReadXmlNumber(node, "max_width", 0.0f);
        again = true;
    }
    if (again)
        SetText(text);
}
} // namespace QOR
