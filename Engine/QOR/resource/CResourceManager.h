#pragma once
#include "QOR/resource/IResource.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace QOR
{
class CResourceMap;
class IFileSystem;
class ITextureManager;

// Loads every image, sound and XML file once and shares it. Keys are the
// edition-remapped paths. One lock covers the map and the reference counts
// taken there, so the loader thread and the main thread may both request
// resources. A file is read outside the lock: a slow load holds up only the
// callers that ask for that same path, who wait until it is complete.
class CResourceManager
{
public:
    CResourceManager() = default;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;
    ~CResourceManager();

    // The services resources are loaded with; they must outlive the cache.
    // Without a file system every load fails; without a map paths are used
    // as asked; without a texture manager images keep their bytes.
    void SetFileSystem(IFileSystem* fileSystem) { m_FileSystem = fileSystem; }
    void SetResourceMap(const CResourceMap* map) { m_ResourceMap = map; }
    void SetTextureManager(ITextureManager* textures) { m_TextureManager = textures; }

    // One reference for the caller, given back with IResource::Release. Null
    // (and nothing cached) for an unregistered extension. A file that cannot
    // be loaded is cached all the same and not tried again until released.
    IResource* GetResource(const std::string& path);
    // Deletes every resource whose count is 0.
    void ReleaseUnused();
    void PrintStatistics();

    size_t GetCount();
    // The cached resource under a remapped key, without taking a reference.
    IResource* Find(const std::string& key);

private:
    std::map<std::string, std::unique_ptr<IResource>> m_Resources;
    std::set<std::string> m_Loading; // keys whose Load is still running
    std::mutex m_Mutex;
    std::condition_variable m_Loaded;
    IFileSystem* m_FileSystem = nullptr;
    const CResourceMap* m_ResourceMap = nullptr;
    ITextureManager* m_TextureManager = nullptr;
};
} // namespace QOR
