#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
struct BakedGlyph
{
    unsigned id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BakedKerning
{
    unsigned first = 0, second = 0;
    int amount = 0;
};

struct BakedFont
{
    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int lineHeight = 0;
    int base = 0;
    Image page;
    std::vector<BakedGlyph> glyphs; // ascending id
    std::vector<BakedKerning> kernings;
};

// The characters every game font carries: printable ASCII, Latin-1, the
// Russian alphabet and the typographic marks the texts use.
std::vector<unsigned> GameCharacterSet();

// The letter spacing every font hands its labels: one pixel after each glyph.
constexpr int kLabelLetterSpacing = 1;

// Rasterises the characters of the TrueType file at the pixel size into one
// page: white glyphs whose alpha is the coverage. Each glyph's image starts
// at its pen position, xoffset is 0 and xadvance plus kLabelLetterSpacing is
// the face's advance, so labels space text as FreeType does. Characters the face lacks
// are left out. Throws std::runtime_error when the face cannot be opened or
// the glyphs do not fit a 2048 x 2048 page.
BakedFont BakeFont(const std::string& ttfPath, int pixelSize, const std::vector<unsigned>& characters);

// The BMFont XML description ("info", "common" second, "pages", "chars",
// "kernings"); pageFile is the page image's file name.
std::string BmFontXml(const BakedFont& font, const std::string& pageFile);
} // namespace datagen
