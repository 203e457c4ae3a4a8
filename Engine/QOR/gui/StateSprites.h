#pragma once
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace QOR
{
class CBaseObject;
class CGraphicsObject;

// Helpers shared by the widgets that show one sprite per state.

// One sprite per name, textured in order; the caller owns them until added.
std::vector<CGraphicsObject*> MakeStateSprites(const std::vector<std::string>& names,
                                               const std::vector<std::string>& textures);

// Takes sprite out of owner and destroys it; sprite becomes null.
void DropStateSprite(CBaseObject& owner, CGraphicsObject*& sprite);

// After AddChild appended the sprites, moves them in front of the owner's
// other children (drawn first, under labels), keeping layer order when the
// owner keeps its children sorted. Must not run while owner walks children.
void MoveStateSpritesFirst(std::vector<CBaseObject*>& children, const std::vector<CGraphicsObject*>& sprites,
                           bool sortedByLayer);

// The "texture" attribute: a folder when it holds a "/" (then returned with a
// closing "/"), else an atlas base name.
struct TextureSource
{
    std::string value;
    bool folder = false;
};
TextureSource ReadTextureSource(pugi::xml_node node);
} // namespace QOR
