#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace QOR
{
class IFileSystem;

// A loaded file shared through the resource cache. References are counted,
// not owned: the cache deletes a resource in its release pass once the count
// is 0. A resource whose load failed stays valid (and empty) until then.
class IResource
{
public:
    IResource() = default;
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;
    virtual ~IResource();

    // Reads path through the file system given by the cache. On failure
    // returns false and holds no data.
    virtual bool Load(const std::string& path);
    // Why the last load failed although the file was read ("image has no
    // alpha channel"); empty when the file was missing or the load succeeded.
    const std::string& GetLoadError() const { return m_LoadError; }

    // Gives one reference back. An unbalanced release prints the
    // "something try to unsubscribe unused resource" line and keeps 0.
    // Safe from any thread.
    void Release();
    void AddReference() { ++m_RefCount; }
    int GetRefCount() const { return m_RefCount.load(); }

    std::string GetPath() const { return m_Path; }
    void FreeData();
    void SetFileSystem(IFileSystem* fileSystem) { m_FileSystem = fileSystem; }

    std::atomic<int> m_RefCount{0};
    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Size = 0;
    std::string m_Name;
    std::string m_Path;
    std::string m_LoadError;

protected:
    IFileSystem* m_FileSystem = nullptr;
};

enum ResourceType
{
    RESOURCE_TEXTURE = 0,
    RESOURCE_OGG = 1,
    RESOURCE_XML = 3,
    RESOURCE_UNREGISTERED = 4,
};

// From the text after the last "." of path, compared exactly.
ResourceType GetResourceType(const std::string& path);
} // namespace QOR
