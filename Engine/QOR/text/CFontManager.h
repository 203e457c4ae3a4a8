#pragma once
#include "QOR/text/FontDescription.h"

#include <map>
#include <string>

namespace pugi
{
class xml_node;
class xml_document;
} // namespace pugi

namespace QOR
{
class CResourceManager;

// The bitmap fonts by name, read once from the font list. Descriptions live
// as long as the manager (the engine's lives for the run) and stay at the
// same address: labels keep references into them.
class CFontManager
{
public:
    // Tables beyond this many entries are not kept, whatever a file's counts say.
    static constexpr int kMaxTableEntries = 65536;

    // The cache the list and descriptions are read through; it must outlive
    // every load. Without one nothing loads.
    void SetResourceManager(CResourceManager* cache) { m_Cache = cache; }

    // Every "font" child of the list's first element, in order.
    void LoadFonts(const std::string& path);
    // One font of the list; a later font of the same name replaces the first.
    void LoadFont(const pugi::xml_node& element);
    // A name not loaded gets a new empty font, kept under that name.
    FontDescription& GetFont(const std::string& name);

    // Fills font from a BMFont XML document (an empty document gives an
    // empty font with spacing 1 and space size 8). Never fails.
    static void ParseDescription(const pugi::xml_document& document, FontDescription& font);

private:
    std::map<std::string, FontDescription> m_Fonts;
    CResourceManager* m_Cache = nullptr;
};
} // namespace QOR
