/*
 * Turns the data path a caller asks for into the path the current edition uses instead. Load
 * settles the edition name, LoadMap fetches that edition's table and ParseMap adds its rows to the
 * map GetRealPath searches. The map is not cleared on the way, so loading again lays new rows over
 * the old ones.
 */
#include "QOR/atlas/CResourceMap.h"

#include "QOR/config/CConfig.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

namespace QOR
{
void CResourceMap::Load(const std::string& editionFile, const std::string& editionsFolder,
                        CResourceManager& cache)
{
    CConfig edition(&cache);
    edition.Load(editionFile);
    m_Edition.clear();
    edition.GetString(m_Edition, "edition");
    // Catches a missing key and a key stored with an empty value alike.
    if (m_Edition.empty())
        m_Edition = "desktop_paid";
    m_EditionsFolder = editionsFolder;
    LoadMap(cache);
}

void CResourceMap::LoadMap(CResourceManager& cache)
{
    IResource* resource = cache.GetResource(m_EditionsFolder + "/" + m_Edition + "/resources_map.xml");
    if (!resource)
        return;
    // The root node points into the resource's document, so it is parsed before the reference is
    // released.
    if (CXMLResource* xml = dynamic_cast<CXMLResource*>(resource))
        ParseMap(xml->GetRoot());
    resource->Release();
}

void CResourceMap::ParseMap(const pugi::xml_node& root)
{
    for (pugi::xml_node entry : root.children("resource"))
    {
        // An entry without a real path would send the path to an empty name.
        std::string realPath = entry.attribute("real_path").as_string();
        if (!realPath.empty())
            m_Map[entry.attribute("path").as_string()] = realPath;
    }
}

std::string CResourceMap::GetRealPath(const std::string& path) const
{
    auto it = m_Map.find(path);
    return it == m_Map.end() ? path : it->second;
}
} // namespace QOR
