/*
 * Builds and swaps the sprites of a widget that shows one picture per state, and reads where their
 * textures come from. ReplaceStateSprites drives the sprite helpers: it makes the new set, drops
 * the old one slot by slot, sizes the owner, then adds the sprites and moves them to the front of
 * the child list. The slots and that list refer to the same sprites, so both have to change
 * together.
 */
#include "QOR/gui/StateSprites.h"

#include "QOR/gui/CGraphicsObject.h"

#include <algorithm>

namespace QOR
{
std::vector<CGraphicsObject*> MakeStateSprites(const std::vector<std::string>& names,
                                               const std::vector<std::string>& textures)
{
    std::vector<CGraphicsObject*> sprites;
    sprites.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        CGraphicsObject* sprite = new CGraphicsObject(names[i]);
        // The names set the count: with 3 names and 2 textures the third sprite gets an empty
        // path, and surplus textures go unused.
        sprite->SetTexture(i < textures.size() ? textures[i] : std::string());
        sprites.push_back(sprite);
    }
    return sprites;
}

void DropStateSprite(CBaseObject& owner, CGraphicsObject*& sprite)
{
    if (!sprite)
        return;
    owner.RemoveChild(sprite);
    // Parentless now: deleted at once, or after a walk of its own still running.
    sprite->Destroy();
    sprite = nullptr;
}

void ReplaceStateSprites(CBaseObject& owner, std::vector<CBaseObject*>& children, bool sortedByLayer,
                         const std::vector<std::string>& names, const std::vector<std::string>& textures,
                         const std::vector<CGraphicsObject**>& slots)
{
    std::vector<CGraphicsObject*> sprites = MakeStateSprites(names, textures);
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        DropStateSprite(owner, *slots[i]);
        *slots[i] = i < sprites.size() ? sprites[i] : nullptr;
    }
    Vector size = sprites.empty() ? Vector() : sprites[0]->GetSize();
    owner.SetSizeF(size.x, size.y, 0.0f);
    for (CGraphicsObject* sprite : sprites)
        owner.AddChild(sprite);
    // Reordering the vector would upset a walk over it, so during one this step is skipped.
    if (!owner.IsIterating())
        MoveStateSpritesFirst(children, sprites, sortedByLayer);
}

void MoveStateSpritesFirst(std::vector<CBaseObject*>& children, const std::vector<CGraphicsObject*>& sprites,
                           bool sortedByLayer)
{
    auto isSprite = [&sprites](const CBaseObject* child)
    { return std::find(sprites.begin(), sprites.end(), child) != sprites.end(); };
    // Both passes are stable, so sprites keep their state order and, within one layer, stay ahead
    // of the other children.
    std::stable_partition(children.begin(), children.end(), isSprite);
    if (sortedByLayer)
        std::stable_sort(children.begin(), children.end(),
                         [](const CBaseObject* a, const CBaseObject* b)
                         { return a->GetLayer() < b->GetLayer(); });
}

TextureSource ReadTextureSource(pugi::xml_node node)
{
    TextureSource source;
    source.value = node.attribute("texture").value();
    source.folder = source.value.find('/') != std::string::npos;
    // "ui/ok" becomes "ui/ok/", while "button" stays as it is. back() is defined here because a
    // "/" was found.
    if (source.folder && source.value.back() != '/')
        source.value += '/';
    return source;
}
} // namespace QOR
