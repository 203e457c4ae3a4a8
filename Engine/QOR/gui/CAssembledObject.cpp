/*
 * Builds a resizable panel out of image slices. Build drops the old children, creates the four
 * corners, takes the cell size from the upper left one and grows the panel to fit them. The inner
 * area that remains is then covered either by five scaled slices or by rows and columns of tiles.
 * Each slice is pinned to a corner of the panel by AddSlice and handed over with AddChild.
 */
#include "QOR/gui/CAssembledObject.h"

#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/XmlNumbers.h"

#include <algorithm>
#include <cmath>

namespace QOR
{
namespace
{
// Tiles of size cell covering span; 0 when there is nothing to cover or no
// cell. At most kMaxTiles: a damaged layout size must not make millions of sprites.
int TileCount(float span, float cell)
{
    // Written as negated comparisons so that a NaN size also gives 0 tiles.
    if (!(span > 0.0f) || !(cell > 0.0f))
        return 0;
    // A span of 100 with cells of 32 gives 3.125, rounded up to 4 tiles; the fourth is the partial
    // one.
    double count = std::ceil(double(span) / double(cell));
    if (!(count <= double(CAssembledObject::kMaxTiles)))
        return CAssembledObject::kMaxTiles;
    return std::max(1, int(count));
}

// The part of tile i that lies within span (1 when whole).
float TileFraction(float span, float cell, int i)
{
    // For span 100 and cell 32, tile 3 has left = 100 - 128 = -28, so (32 - 28) / 32 = 0.125 of it
    // is used. Tile 2 has left = 4 and stays whole.
    float left = span - float(i + 1) * cell;
    return left < 0.0f ? (cell + left) / cell : 1.0f;
}
} // namespace

CAssembledObject::CAssembledObject(const std::string& name) : CBaseObject(name) {}

CAssembledObject::~CAssembledObject() = default;

void CAssembledObject::LoadXmlAttributes(pugi::xml_node node)
{
    Build(ReadXmlNumber(node, "width", 0.0f), ReadXmlNumber(node, "height", 0.0f),
          node.attribute("texture").value(), node.attribute("stretch").as_bool(false));
}

// Using one value for both hot spot and anchor puts that corner of the slice on the same corner of
// the panel, with x and y as the offset from there. The slice has no owner until the caller passes
// it to AddChild.
CGraphicsObject* CAssembledObject::AddSlice(const std::string& name, const std::string& file, int hotSpot,
                                            float x, float y)
{
    CGraphicsObject* slice = new CGraphicsObject(name);
    slice->SetTexture(file);
    slice->SetHotSpot(hotSpot, Vector());
    slice->SetAnchor(hotSpot);
    slice->SetPositionF(x, y, 0.0f);
    return slice;
}

void CAssembledObject::Build(float width, float height, const std::string& folder, bool stretch)
{
    std::string f = folder;
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    RemoveAllChilds();

    CGraphicsObject* corners[4] = {
        AddSlice(f + "/ul.png", f + "/ul.png", HS_UL, 0.0f, 0.0f),
        AddSlice(f + "/ur.png", f + "/ur.png", HS_UR, 0.0f, 0.0f),
        AddSlice(f + "/dl.png", f + "/dl.png", HS_DL, 0.0f, 0.0f),
        AddSlice(f + "/dr.png", f + "/dr.png", HS_DR, 0.0f, 0.0f),
    };
    // This one corner sets the spacing for the whole panel, so the tiles line up only when the
    // edge and middle images match its size.
    Vector cell = corners[0]->GetSize();
    float cw = cell.x;
    float ch = cell.y;
    // With corners 32 wide, a width of 50 becomes 64, which leaves iw at 0 and never negative.
    float w = std::max(width, 2.0f * cw);
    float h = std::max(height, 2.0f * ch);
    SetSizeF(w, h, 0.0f);
    for (CGraphicsObject* corner : corners)
        AddChild(corner);

    float iw = w - 2.0f * cw;
    float ih = h - 2.0f * ch;
    if (stretch)
    {
        struct Edge
        {
            const char* file;
            int hotSpot;
            float x, y, sx, sy;
        };
        // sx and sy are scale factors set to the inner lengths, so an image one unit long in the
        // stretched direction fills its gap exactly.
        const Edge edges[5] = {
            {"mu", HS_UL, cw, 0.0f, iw, 1.0f}, {"md", HS_DL, cw, 0.0f, iw, 1.0f},
            {"ml", HS_UL, 0.0f, ch, 1.0f, ih}, {"mr", HS_UR, 0.0f, ch, 1.0f, ih},
            {"mid", HS_UL, cw, ch, iw, ih},
        };
        for (const Edge& e : edges)
        {
            CGraphicsObject* slice =
                AddSlice(f + "_" + e.file, f + "/" + e.file + ".png", e.hotSpot, e.x, e.y);
            slice->SetScaleF(e.sx, e.sy, 0.0f);
            AddChild(slice);
        }
        return;
    }

    int columns = TileCount(iw, cw);
    int rows = TileCount(ih, ch);
    for (int i = 0; i < columns; ++i)
    {
        float x = cw + float(i) * cw;
        float fx = TileFraction(iw, cw, i);
        CGraphicsObject* top = AddSlice(f + "_mu", f + "/mu.png", HS_UL, x, 0.0f);
        CGraphicsObject* bottom = AddSlice(f + "_md", f + "/md.png", HS_DL, x, 0.0f);
        // Only a tile that crosses the end of the inner span is cut; the others keep their full
        // image.
        if (fx < 1.0f)
        {
            top->SetUVFraction(fx, 1.0f);
            bottom->SetUVFraction(fx, 1.0f);
        }
        AddChild(top);
        AddChild(bottom);
    }
    for (int j = 0; j < rows; ++j)
    {
        float y = ch + float(j) * ch;
        float fy = TileFraction(ih, ch, j);
        CGraphicsObject* left = AddSlice(f + "_ml", f + "/ml.png", HS_UL, 0.0f, y);
        CGraphicsObject* right = AddSlice(f + "_mr", f + "/mr.png", HS_UR, 0.0f, y);
        if (fy < 1.0f)
        {
            left->SetUVFraction(1.0f, fy);
            right->SetUVFraction(1.0f, fy);
        }
        AddChild(left);
        AddChild(right);
    }
    // The middle needs columns times rows sprites, so the limit per side still allows 256 * 256 =
    // 65536 of them.
    for (int i = 0; i < columns; ++i)
    {
        float fx = TileFraction(iw, cw, i);
        for (int j = 0; j < rows; ++j)
        {
            float fy = TileFraction(ih, ch, j);
            CGraphicsObject* middle =
                AddSlice(f + "_mid", f + "/mid.png", HS_UL, cw + float(i) * cw, ch + float(j) * ch);
            if (fx < 1.0f || fy < 1.0f)
                middle->SetUVFraction(fx, fy);
            AddChild(middle);
        }
    }
}
} // namespace QOR
