#pragma once
#include "QOR/sound/ISoundFileSource.h"

#include <map>
#include <mutex>

namespace QOR
{
class CResourceManager;
class IResource;

// The sound manager's files from the resource cache, which must outlive it.
// An Ogg resource keeps the reference taken here for good, so the cache never
// frees bytes a sound decodes from; the sound list's reference goes back once
// it has been read.
class CResourceSoundFiles : public ISoundFileSource
{
public:
    explicit CResourceSoundFiles(CResourceManager& cache) : m_Cache(cache) {}

    SoundFileBytes TakeOgg(const std::string& path) override;
    const pugi::xml_document* TakeXml(const std::string& path) override;
    void ReleaseXml(const pugi::xml_document* document) override;

private:
    CResourceManager& m_Cache;
    std::mutex m_Mutex;
    std::map<const pugi::xml_document*, IResource*> m_OpenXml;
};
} // namespace QOR
