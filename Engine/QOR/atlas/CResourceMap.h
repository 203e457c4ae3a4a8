#pragma once
#include <map>
#include <string>

namespace pugi
{
class xml_node;
}

namespace QOR
{
class CResourceManager;

// The edition's remap of data paths. Empty until Load; every path then maps to
// itself. Read from both threads once loaded; changed only by Load.
class CResourceMap
{
public:
    // Reads the edition name from file (a configuration file, string
    // "edition", default "desktop_paid") and then the table
    // folder + "/" + edition + "/resources_map.xml", both through cache.
    void Load(const std::string& editionFile, const std::string& editionsFolder, CResourceManager& cache);
    void LoadMap(CResourceManager& cache);
    // Adds the "resource" children of root; a later path replaces an earlier one.
    void ParseMap(const pugi::xml_node& root);

    std::string GetRealPath(const std::string& path) const;

    void SetRealPath(const std::string& path, const std::string& realPath) { m_Map[path] = realPath; }
    const std::string& GetEdition() const { return m_Edition; }
    const std::map<std::string, std::string>& GetMap() const { return m_Map; }

private:
    std::map<std::string, std::string> m_Map;
    std::string m_Edition;
    std::string m_EditionsFolder;
};
} // namespace QOR
