#pragma once
#include "QOR/atlas/AtlasRegion.h"

#include <map>
#include <string>

namespace pugi
{
class xml_node;
}

namespace QOR
{
class CResourceManager;
class IFileSystem;

// Every region of every atlas, by id; ids are global across atlas files and a
// later file's region replaces an earlier one. Filled by the main thread.
class CAtlasManager
{
public:
    // Loads every file in folder whose extension is exactly "xml", in the
    // listing's order (the archive's, or the loose folder's sorted by name).
    void LoadFolder(const std::string& folder, IFileSystem& fileSystem, CResourceManager& cache);
    void LoadAtlas(const std::string& folder, const std::string& path, const std::string& atlasName,
                   CResourceManager& cache);
    // Adds the regions described under root. A root without a usable "width"
    // or "height" gets no half-texel widening on that axis (with a diagnostic).
    void ParseAtlas(const pugi::xml_node& root, const std::string& folder, const std::string& path,
                    const std::string& atlasName);

    // Null when id names no region (the caller then treats it as a file path).
    const AtlasRegion* GetRegion(const std::string& id) const;
    const std::map<std::string, AtlasRegion>& GetRegions() const { return m_Regions; }

private:
    std::map<std::string, AtlasRegion> m_Regions;
};
} // namespace QOR
