/*
 * Caches loaded resources by remapped path and counts a reference for each request. GetResource
 * enters a new resource in the map and its key in m_Loading under the mutex, then loads the file
 * unlocked. Threads that need finished data wait on m_Loaded until the key leaves the set. Callers
 * give references back on the resource itself, and ReleaseUnused later deletes what nobody holds.
 */
#include "QOR/resource/CResourceManager.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/resource/COGGResource.h"
#include "QOR/resource/CTextureResource.h"
#include "QOR/resource/CXMLResource.h"

#include <algorithm>
#include <vector>

namespace QOR
{
CResourceManager::~CResourceManager()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A load still running writes to a resource the map owns, so nothing may be freed before the
    // set is empty.
    m_Loaded.wait(lock, [this] { return m_Loading.empty(); });
    m_Resources.clear();
}

IResource* CResourceManager::GetResource(const std::string& path)
{
    std::string key = m_ResourceMap ? m_ResourceMap->GetRealPath(path) : path;
    std::unique_lock<std::mutex> lock(m_Mutex);
    auto found = m_Resources.find(key);
    if (found != m_Resources.end())
    {
        IResource* cached = found->second.get();
        // The reference is taken before the wait, which gives up the mutex: once the key leaves
        // m_Loading, this count keeps ReleaseUnused from deleting the resource before this thread
        // wakes.
        cached->AddReference();
        m_Loaded.wait(lock, [&] { return m_Loading.count(key) == 0; });
        return cached;
    }

    std::unique_ptr<IResource> resource;
    // The type comes from the path as asked, not from the remapped key, so a remap to another
    // extension does not change the class created.
    switch (GetResourceType(path))
    {
    case RESOURCE_TEXTURE:
    {
        auto texture = std::make_unique<CTextureResource>();
        texture->SetTextureManager(m_TextureManager);
        resource = std::move(texture);
        break;
    }
    case RESOURCE_OGG:
        resource = std::make_unique<COGGResource>();
        break;
    case RESOURCE_XML:
        resource = std::make_unique<CXMLResource>();
        break;
    default:
        LogInfo("Error: resouce type don't registered - %s", path.c_str());
        return nullptr;
    }
    resource->SetFileSystem(m_FileSystem);
    // Cached with its reference before the load, so a release pass meanwhile
    // keeps it and a second caller of the same path waits for it.
    resource->AddReference();
    IResource* result = resource.get();
    m_Resources[key] = std::move(resource);
    m_Loading.insert(key);
    lock.unlock();

    // Runs on return and also if Load throws; otherwise waiters and the destructor would block
    // forever. It is declared after key, so the reference it holds is still valid when it runs.
    struct Done
    {
        CResourceManager& cache;
        const std::string& key;
        ~Done()
        {
            {
                std::lock_guard<std::mutex> relock(cache.m_Mutex);
                cache.m_Loading.erase(key);
            }
            cache.m_Loaded.notify_all();
        }
    } done{*this, key};
    if (!result->Load(key))
    {
        // A file that was read but could not be used says what is wrong with it.
        if (result->GetLoadError().empty())
            LogInfo("Error: no such file - %s", path.c_str());
        else
            LogInfo("Error: %s - %s", result->GetLoadError().c_str(), path.c_str());
    }
    return result;
}

void CResourceManager::ReleaseUnused()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Keys are gathered first, because erasing the current element would break the loop over the
    // map.
    std::vector<std::string> unused;
    for (const auto& [key, resource] : m_Resources)
        if (resource->GetRefCount() == 0 && m_Loading.count(key) == 0)
            unused.push_back(key);
    for (const std::string& key : unused)
        m_Resources.erase(key);
}

void CResourceManager::PrintStatistics()
{
    struct Record
    {
        int kilobytes;
        std::string path;
        int references;
    };
    std::vector<Record> records;
    int total = 0;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Load writes sizes without the mutex, so they are read only when no load is running. The
        // records are copies, which lets sorting and logging happen after the lock is gone.
        m_Loaded.wait(lock, [this] { return m_Loading.empty(); });
        for (const auto& [key, resource] : m_Resources)
        {
            int kilobytes = (int)((float)resource->m_Size * (1.0f / 1024.0f));
            // A remap can give another kind of resource a texture's path.
            const CTextureResource* texture = dynamic_cast<const CTextureResource*>(resource.get());
            if (texture && GetResourceType(resource->GetPath()) == RESOURCE_TEXTURE)
            {
                // Counted as 4 bytes a pixel, not by file size: 512 by 256 gives 512 kb. The
                // 64-bit product avoids overflow, and sizes below 1 kb round down to 0.
                kilobytes = (int)((int64_t)texture->m_Width * texture->m_Height * 4 / 1024);
            }
            records.push_back(Record{kilobytes, resource->GetPath(), resource->GetRefCount()});
            total += kilobytes;
        }
    }
    // Largest last; equal sizes keep the map's key order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.kilobytes < b.kilobytes; });
    for (const Record& record : records)
    {
        LogInfo("Resource: %s.", record.path.c_str());
        LogInfo("Size: %dkb. Refs: %d", record.kilobytes, record.references);
    }
    LogInfo("-------------------------------------------");
    LogInfo("Total size: %gmb", total / 1024.0);
}

size_t CResourceManager::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Resources.size();
}

IResource* CResourceManager::Find(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Resources.find(key);
    // Does not wait, so the resource may still be loading, and without a reference the pointer can
    // dangle after ReleaseUnused.
    return found == m_Resources.end() ? nullptr : found->second.get();
}
} // namespace QOR
