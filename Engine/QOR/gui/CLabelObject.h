#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>
#include <vector>

namespace QOR
{
class CContainerObject;
class CTextureResource;
struct FontDescription;
struct Glyph;

// A line or block of text in a bitmap font ("label"): one "char" sprite per
// glyph under its container child "TextContainer", lines arranged by the
// label's hot-spot type and wrapped at the maximum width when one is set.
// The font is referenced, not owned (the font manager keeps it for the run);
// the label holds one reference on the font texture until it goes. It never
// takes the mouse.
class CLabelObject : public CBaseObject
{
public:
    static constexpr int kBlank = 10000001;
    static constexpr int kLineFeed = 10000002;
    static constexpr int kMissingGlyph = -1;

    explicit CLabelObject(const std::string& name);
    ~CLabelObject() override;

    void OnColorChanged() override;
    void OnHotSpotChanged() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    bool IsMouseTransparent() override { return true; }

    void SetFont(FontDescription* font, const std::wstring& text);
    // Lays the text out again; does nothing while the font has no glyphs
    // (the label keeps its previous text).
    void SetText(const std::wstring& text);
    std::wstring GetText() const { return m_Text; }
    std::wstring GetInitialText() const { return m_InitialText; }
    // Width in pixels of the characters [first, end) of the current text.
    float GetRunWidth(int first, int end) const;
    const Glyph* FindGlyph(wchar_t character) const;
    float GetKerning(int first, int second) const;

    void SetMaxWidth(float width) { m_MaxWidth = width; }
    float GetMaxWidth() const { return m_MaxWidth; }
    void SetLetterSpacing(float spacing) { m_LetterSpacing = spacing; }
    float GetLetterSpacing() const { return m_LetterSpacing; }
    void SetSpaceSize(int size) { m_SpaceSize = size; }
    int GetSpaceSize() const { return m_SpaceSize; }
    int GetHalfFontSize() const { return m_HalfFontSize; }
    int GetLineHeight() const { return m_LineHeight; }
    CContainerObject* GetContainer() const { return m_Container; }
    const std::vector<int>& GetGlyphIndices() const { return m_GlyphIndices; }

private:
    void EmitLine(int x, int y, int start, int end);
    // Places one line by the hot-spot table; false for a type that shows none.
    void PlaceLine(int start, int end, int top);
    void PlaceContainer(float height, float width);
    bool HasGlyphTable() const;
    Color GlyphOwnColor() const;

    std::wstring m_Text;
    std::wstring m_InitialText;
    FontDescription* m_Font = nullptr;
    float m_VerticalAccumulator = 0.0f;
    // Owned: a child once SetFont ran (the base deletes it then), else deleted here.
    CContainerObject* m_Container = nullptr;
    int m_GlyphCount = 0;
    int m_KerningCount = 0;
    float m_MaxWidth = 0.0f;
    std::vector<int> m_GlyphIndices;
    std::string m_TexturePath;
    CTextureResource* m_Texture = nullptr;
    float m_LetterSpacing = 0.0f;
    int m_HalfFontSize = 10;
    int m_SpaceSize = 8;
    int m_LineHeight = 22;
    int m_LaidOutHotSpot = HS_MID;
};
} // namespace QOR
