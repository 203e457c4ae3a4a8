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

// Gives owner a new sprite per state (names[i] textured with textures[i])
// in place of the ones in slots, which go: the owner takes the first sprite's
// size and draws the sprites under its other children. children is the
// owner's child list (kept by layer when sortedByLayer).
void ReplaceStateSprites(CBaseObject& owner, std::vector<CBaseObject*>& children, bool sortedByLayer,
                         const std::vector<std::string>& names, const std::vector<std::string>& textures,
                         const std::vector<CGraphicsObject**>& slots);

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
