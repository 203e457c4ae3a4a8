/*
 * Reads the atlas files of a folder into one map of image regions, which GetRegion searches by id.
 * LoadFolder picks the XML files, LoadAtlas borrows each from the resource cache, and ParseAtlas
 * copies its images into the map. The regions hold copies, so the XML can be released once it is
 * parsed.
 */
#include "QOR/atlas/CAtlasManager.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/fs/IFileSystem.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <cstdlib>

namespace QOR
{
namespace
{
double Number(const pugi::xml_node& node, const char* name)
{
    // A missing or non-numeric attribute gives 0.
    return std::strtod(node.attribute(name).as_string(), nullptr);
}

float Single(const pugi::xml_node& node, const char* name)
{
    return DoubleToFloat(Number(node, name));
}
} // namespace

void CAtlasManager::LoadFolder(const std::string& folder, IFileSystem& fileSystem, CResourceManager& cache)
{
    // In the folder "gui", "hero.xml" is loaded from "gui/hero.xml" under the atlas name "hero".
    for (const std::string& name : fileSystem.ListDirectory(folder))
        if (name.find('.') != std::string::npos && GetExtension(name) == "xml")
            LoadAtlas(folder, folder + "/" + name, RemoveExtension(name), cache);
}

void CAtlasManager::LoadAtlas(const std::string& folder, const std::string& path,
                              const std::string& atlasName, CResourceManager& cache)
{
    IResource* resource = cache.GetResource(path);
    if (!resource)
        return;
    if (CXMLResource* xml = dynamic_cast<CXMLResource*>(resource))
        ParseAtlas(xml->GetRoot(), folder, path, atlasName);
    // Gives back the reference from GetResource, also when the resource turned out not to be XML.
    resource->Release();
}

void CAtlasManager::ParseAtlas(const pugi::xml_node& root, const std::string& folder, const std::string& path,
                               const std::string& atlasName)
{
    if (!root)
        return;
    double width = Number(root, "width");
    double height = Number(root, "height");
    bool hasImages = (bool)root.child("image");
    // Below one pixel the half texel is meaningless (and 0 would make it infinite).
    bool widthUsable = width >= 1.0;
    bool heightUsable = height >= 1.0;
    if (hasImages && !(widthUsable && heightUsable))
        LogInfo("Error: atlas without width or height, regions not widened - %s", path.c_str());
    // Half a texel in UV units: a width of 256 gives 0.5 / 256 = 0.001953125. An unusable side
    // gives 0, which leaves the file's coordinates as they are in that direction.
    float du = widthUsable ? DoubleToFloat(0.5 / width) : 0.0f;
    float dv = heightUsable ? DoubleToFloat(0.5 / height) : 0.0f;
    for (pugi::xml_node image : root.children("image"))
    {
        AtlasRegion region;
        region.m_TexturePath = folder + "/" + image.attribute("atlas").as_string();
        region.m_AtlasName = atlasName;
        // The left and top edges move down and the right and bottom edges up: at width 256, u1 =
        // 0.25 and u2 = 0.5 become 0.248046875 and 0.501953125.
        region.m_UV.uLeft = Single(image, "u1") - du;
        region.m_UV.vTop = Single(image, "v1") - dv;
        region.m_UV.uRight = Single(image, "u2") + du;
        region.m_UV.vBottom = Single(image, "v2") + dv;
        region.m_Size = Vector(Single(image, "width"), Single(image, "height"), 0.0f);
        region.m_Offset = Vector(Single(image, "ox"), Single(image, "oy"), 0.0f);
        // Ids share one map across all atlases, so a repeated id replaces the region read earlier.
        m_Regions[image.attribute("id").as_string()] = region;
    }
}

const AtlasRegion* CAtlasManager::GetRegion(const std::string& id) const
{
    auto found = m_Regions.find(id);
    // The pointer leads into the map, whose elements stay in place when more are added; loading
    // the same id again changes what it shows.
    return found == m_Regions.end() ? nullptr : &found->second;
}
} // namespace QOR
