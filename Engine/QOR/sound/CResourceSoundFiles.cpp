/*
 * Serves sound files from the resource cache, remembering which resource each open XML document
 * belongs to so that its reference can be given back.
 */
#include "QOR/sound/CResourceSoundFiles.h"

#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

namespace QOR
{
SoundFileBytes CResourceSoundFiles::TakeOgg(const std::string& path)
{
    IResource* resource = m_Cache.GetResource(path);
    if (resource == nullptr)
        return {};
    return {resource->m_Data.get(), resource->m_Size};
}

const pugi::xml_document* CResourceSoundFiles::TakeXml(const std::string& path)
{
    IResource* resource = m_Cache.GetResource(path);
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    if (xml == nullptr)
    {
        // The caller gets no document to hand to ReleaseXml, so the reference is returned here.
        if (resource != nullptr)
            resource->Release();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OpenXml[&xml->m_Document] = xml;
    return &xml->m_Document;
}

void CResourceSoundFiles::ReleaseXml(const pugi::xml_document* document)
{
    IResource* resource = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_OpenXml.find(document);
        if (found == m_OpenXml.end())
            return;
        resource = found->second;
        m_OpenXml.erase(found);
    }
    // Released outside the lock, with the entry already erased, so a repeated call finds nothing
    // and returns.
    resource->Release();
}
} // namespace QOR
