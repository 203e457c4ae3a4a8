#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace QOR
{
// One character of a bitmap font. The UV rectangle is widened by half a
// texel on every side.
struct Glyph
{
    int m_XOffset = 0;
    int m_YOffset = 0;
    int m_XAdvance = 0;
    float m_UVLeft = 0.0f;
    float m_UVTop = 0.0f;
    float m_UVRight = 0.0f;
    float m_UVBottom = 0.0f;
    uint16_t m_Id = 0;
    int m_Ordinal = 0; // its position in the glyph array
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Depth = 0.0f;
};

// Pixels added to the pen between two glyphs.
struct KerningPair
{
    int m_First = 0;
    int m_Second = 0;
    int m_Amount = 0;
};

// A font's tables and metrics. The glyph array is sorted by id (lookups
// search it by halves); m_GlyphCount and m_KerningCount are the array sizes.
struct FontDescription
{
    std::vector<Glyph> m_Glyphs;
    std::vector<KerningPair> m_KerningPairs;
    int m_GlyphCount = 0;
    int m_KerningCount = 0;
    float m_LetterSpacing = 0.0f;
    int m_HalfFontSize = 0;
    int m_SpaceSize = 0;
    int m_LineHeight = 0;
    std::string m_TexturePath;
};
} // namespace QOR
