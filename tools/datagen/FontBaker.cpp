/*
 * Turns a TrueType face into one glyph page plus the metrics and XML that describe it. Each
 * character is first rasterised into a bitmap of its own, because the page size is known only once
 * all of them have been measured. The packer then works through pointers to those bitmaps and
 * writes positions straight into their glyph records, and the pixels are copied to the page last.
 * The XML writer needs only the finished font.
 */
#include "FontBaker.h"

#include "QOR/core/XmlEscape.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace datagen
{
namespace
{
struct LibraryCloser
{
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct Bitmap
{
    BakedGlyph glyph;
    std::vector<uint8_t> alpha;
};

int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Shelf packing, tallest first; returns the used height or -1 when a glyph
// is wider than the page.
int PackShelves(std::vector<Bitmap*>& order, int pageWidth)
{
    const int spacing = 1;
    int x = spacing, y = spacing, shelf = 0;
    for (Bitmap* b : order)
    {
        BakedGlyph& g = b->glyph;
        if (g.width == 0 || g.height == 0)
        {
            g.x = g.y = 0;
            continue;
        }
        if (g.width + 2 * spacing > pageWidth)
            return -1;
        // At x 100 on a page 128 wide, a glyph of width 27 just fits (100 + 27 + 1 = 128), while
        // 28 starts a new shelf.
        if (x + g.width + spacing > pageWidth)
        {
            x = spacing;
            y += shelf + spacing;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + spacing;
        shelf = std::max(shelf, g.height);
    }
    return y + shelf + spacing;
}

} // namespace

std::vector<unsigned> GameCharacterSet()
{
    std::vector<unsigned> chars;
    for (unsigned c = 32; c < 127; ++c)
        chars.push_back(c);
    for (unsigned c = 160; c < 256; ++c)
        chars.push_back(c);
    // Ё and ё lie outside the run from А to я, so the range is widened to take them in; whatever
    // else it holds is baked if the face has it.
    for (unsigned c = 0x401; c <= 0x451; ++c)
        chars.push_back(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x2116u})
        chars.push_back(c);
    return chars;
}

BakedFont BakeFont(const std::string& ttfPath, int pixelSize, const std::vector<unsigned>& characters)
{
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib) != 0)
        throw std::runtime_error("freetype: cannot initialise");
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> lib(rawLib);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(lib.get(), ttfPath.c_str(), 0, &rawFace) != 0)
        throw std::runtime_error("freetype: cannot open " + ttfPath);
    // Declared after lib and so destroyed first: FT_Done_FreeType also frees the library's faces,
    // and closing one afterwards would touch freed memory.
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(pixelSize)) != 0)
        throw std::runtime_error("freetype: bad pixel size");

    BakedFont font;
    font.face = std::string(face->family_name ? face->family_name : "") +
                (face->style_name ? std::string(" ") + face->style_name : std::string());
    font.size = pixelSize;
    font.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    font.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // FreeType metrics count 64ths of a pixel; adding 32 before the shift rounds to nearest, so
    // 1184 (18.5 pixels) gives 19.
    font.lineHeight = int((face->size->metrics.height + 32) >> 6);
    // A label centred on a point puts its line top half the font size above
    // it: the baseline goes half a cap height below the point, so capitals
    // and figures sit in the middle of a button.
    int capHeight = int((face->size->metrics.ascender + 32) >> 6) * 7 / 10;
    if (FT_Load_Char(face.get(), 'H', FT_LOAD_RENDER) == 0 && face->glyph->bitmap.rows > 0)
        capHeight = face->glyph->bitmap_top;
    // At size 32 with capitals 23 high, the baseline lies 16 + 12 = 28 below the line top.
    font.base = pixelSize / 2 + (capHeight + 1) / 2;

    std::vector<unsigned> sorted = characters;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<Bitmap> bitmaps;
    for (unsigned code : sorted)
    {
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // Index 0 is the face's missing-glyph image, which would otherwise be baked for characters
        // the face lacks; the space is exempt.
        if (index == 0 && code != 32)
            continue;
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0)
            continue;
        // The next load overwrites this slot, so the coverage has to be copied out within the same
        // pass.
        const FT_GlyphSlot slot = face->glyph;
        // The label draws a glyph's image where its pen stands and moves the
        // pen by xoffset + xadvance + the font's letter spacing, so the image
        // carries the left bearing as blank columns and the advance is told
        // net of the spacing. A glyph reaching left of its pen keeps its
        // overhang inside the image and sits that much to the right.
        const int inkWidth = int(slot->bitmap.width);
        const int lead = inkWidth > 0 ? std::max(slot->bitmap_left, 0) : 0;
        const int advance = int((slot->advance.x + 32) >> 6);
        Bitmap b;
        b.glyph.id = code;
        b.glyph.width = inkWidth > 0 ? lead + inkWidth : 0;
        b.glyph.height = int(slot->bitmap.rows);
        b.glyph.xoffset = 0;
        b.glyph.yoffset = font.base - slot->bitmap_top;
        // An overhang adds to the advance because the image sits that much to the right: bearing
        // -2 and advance 14 give 14 + 2 - 1 = 15.
        b.glyph.xadvance = advance - std::min(slot->bitmap_left, 0) - kLabelLetterSpacing;
        b.alpha.assign(static_cast<size_t>(b.glyph.width) * b.glyph.height, 0);
        // FreeType's rows lie pitch bytes apart, which need not equal the ink width, while the
        // rows of alpha are packed at the glyph width.
        for (int y = 0; y < b.glyph.height; ++y)
            for (int x = 0; x < inkWidth; ++x)
                b.alpha[static_cast<size_t>(y) * b.glyph.width + lead + x] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        bitmaps.push_back(std::move(b));
    }

    // Pointers are taken only now that bitmaps is complete, since growing the vector could move
    // its elements and leave them dangling.
    std::vector<Bitmap*> order;
    for (Bitmap& b : bitmaps)
        order.push_back(&b);
    std::stable_sort(order.begin(), order.end(),
                     [](const Bitmap* a, const Bitmap* b) { return a->glyph.height > b->glyph.height; });
    int pageWidth = 128, used = -1;
    // Each try overwrites the positions of the one before. A page is taken once the height used is
    // no more than its width, so 300 rows at width 256 lead to a try at 512.
    for (; pageWidth <= 2048; pageWidth *= 2)
    {
        used = PackShelves(order, pageWidth);
        if (used >= 0 && used <= pageWidth)
            break;
    }
    if (pageWidth > 2048)
        throw std::runtime_error("font: glyphs do not fit one page");

    // Clear texels are white too, so filtering at a glyph's edge fades the alpha without darkening
    // the colour.
    font.page = Image(pageWidth, NextPowerOfTwo(used), {255, 255, 255, 0});
    for (const Bitmap& b : bitmaps)
    {
        for (int y = 0; y < b.glyph.height; ++y)
            for (int x = 0; x < b.glyph.width; ++x)
                font.page.Set(b.glyph.x + x, b.glyph.y + y,
                              {255, 255, 255, b.alpha[static_cast<size_t>(y) * b.glyph.width + x]});
        font.glyphs.push_back(b.glyph);
    }

    if (FT_HAS_KERNING(face.get()))
    {
        for (const BakedGlyph& left : font.glyphs)
            for (const BakedGlyph& right : font.glyphs)
            {
                FT_Vector k{};
                if (FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), left.id),
                                   FT_Get_Char_Index(face.get(), right.id), FT_KERNING_DEFAULT, &k) != 0)
                    continue;
                // The sign is taken off before rounding so that both directions round alike: 32
                // gives 1 and -32 gives -1, where a plain shift would give 0.
                const int amount = int(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                if (amount != 0)
                    font.kernings.push_back({left.id, right.id, amount});
            }
    }
    return font;
}

// The face and file names are free text, so they are escaped; the other values are numbers and
// need none.
std::string BmFontXml(const BakedFont& font, const std::string& pageFile)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n<font>\n";
    out << "  <info face=\"" << QOR::EscapeXml(font.face) << "\" size=\"" << font.size << "\" bold=\""
        << (font.bold ? 1 : 0) << "\" italic=\"" << (font.italic ? 1 : 0)
        << "\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\""
           " padding=\"0,0,0,0\" spacing=\"1,1\"/>\n";
    out << "  <common lineHeight=\"" << font.lineHeight << "\" base=\"" << font.base << "\" scaleW=\""
        << font.page.Width() << "\" scaleH=\"" << font.page.Height() << "\" pages=\"1\" packed=\"0\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << QOR::EscapeXml(pageFile) << "\"/>\n  </pages>\n";
    out << "  <chars count=\"" << font.glyphs.size() << "\">\n";
    for (const BakedGlyph& g : font.glyphs)
        out << "    <char id=\"" << g.id << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
            << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
            << "\" xadvance=\"" << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    out << "  </chars>\n";
    out << "  <kernings count=\"" << font.kernings.size() << "\">\n";
    for (const BakedKerning& k : font.kernings)
        out << "    <kerning first=\"" << k.first << "\" second=\"" << k.second << "\" amount=\"" << k.amount
            << "\"/>\n";
    out << "  </kernings>\n</font>\n";
    return out.str();
}
} // namespace datagen
