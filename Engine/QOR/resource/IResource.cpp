/*
 * Reads a file's bytes into a resource, counts the references to it, and maps a path to a resource
 * type by its extension. Load drops the previous data before reading, so a failed read leaves the
 * resource empty.
 */
#include "QOR/resource/IResource.h"

#include "QOR/core/Log.h"
#include "QOR/fs/IFileSystem.h"

namespace QOR
{
IResource::~IResource()
{
    FreeData();
}

bool IResource::Load(const std::string& path)
{
    m_Name = path;
    m_Path = path;
    m_LoadError.clear();
    FreeData();
    if (!m_FileSystem)
        return false;
    FileData file = m_FileSystem->ReadFile(path, "rb");
    if (file.failed)
        return false;
    m_Data = std::move(file.data);
    m_Size = file.size;
    return true;
}

void IResource::Release()
{
    int count = m_RefCount.load();
    // A failed exchange reloads count, so the loop retries until it takes one off or sees 0. Going
    // from 1 to 0 leaves the local count at 1, so the message below is not printed.
    while (count > 0 && !m_RefCount.compare_exchange_weak(count, count - 1))
    {
    }
    if (count <= 0)
    {
        m_RefCount.store(0);
        LogInfo("%s - something try to unsubscribe unused resource!", m_Path.c_str());
    }
}

void IResource::FreeData()
{
    m_Data.reset();
    m_Size = 0;
}

ResourceType GetResourceType(const std::string& path)
{
    std::string::size_type dot = path.rfind('.');
    // A dot in a directory name counts too: "a.b/file" yields "b/file", which matches no type.
    if (dot == std::string::npos)
        return RESOURCE_UNREGISTERED;
    std::string extension = path.substr(dot + 1);
    if (extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp")
        return RESOURCE_TEXTURE;
    if (extension == "ogg")
        return RESOURCE_OGG;
    if (extension == "xml")
        return RESOURCE_XML;
    return RESOURCE_UNREGISTERED;
}
} // namespace QOR
