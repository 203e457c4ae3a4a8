// Feeds the BMFont description reader one arbitrary XML document, parsed as
// the resource cache parses it, and checks the tables it builds.
#include "FuzzStartUp.h"
#include "QOR/text/CFontManager.h"

#include <cmath>
#include <cstdint>
#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        document.reset();
    QOR::FontDescription font;
    QOR::CFontManager::ParseDescription(document, font);
    if (font.m_GlyphCount != int(font.m_Glyphs.size()) ||
        font.m_KerningCount != int(font.m_KerningPairs.size()) ||
        font.m_GlyphCount > QOR::CFontManager::kMaxTableEntries ||
        font.m_KerningCount > QOR::CFontManager::kMaxTableEntries)
        __builtin_trap();
    for (std::size_t i = 0; i < font.m_Glyphs.size(); ++i)
    {
        const QOR::Glyph& g = font.m_Glyphs[i];
        if (g.m_Ordinal != int(i) || (i > 0 && font.m_Glyphs[i - 1].m_Id > g.m_Id))
            __builtin_trap();
    }
    return 0;
}
