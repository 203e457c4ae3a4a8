#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>

namespace QOR
{
class CGraphicsObject;

// The nine-slice panel ("assembled"): corners, edges and a middle from the
// images "ul", "ur", "dl", "dr", "mu", "md", "ml", "mr" and "mid" ".png" of
// one folder. The corners keep their size; edges and middle are stretched or
// tiled (the last tile cut to fit). The slices are owned children; Build
// replaces every child.
class CAssembledObject : public CBaseObject
{
public:
    // Tiles along one side at most; the rest of a larger panel stays empty.
    static constexpr int kMaxTiles = 256;

    explicit CAssembledObject(const std::string& name);
    ~CAssembledObject() override;

    void LoadXmlAttributes(pugi::xml_node node) override;

    // folder may end with "/". The size grows to at least two corners. A
    // corner of size 0 leaves that direction without tiles.
    void Build(float width, float height, const std::string& folder, bool stretch);

private:
    CGraphicsObject* AddSlice(const std::string& name, const std::string& file, int hotSpot, float x,
                              float y);
};
} // namespace QOR
