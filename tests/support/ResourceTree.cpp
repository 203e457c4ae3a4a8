/*
 * Gives the file system and the cache the same edition map, with loose files and the archive in
 * one temporary folder.
 */
#include "support/ResourceTree.h"

#include "QOR/core/StringUtils.h"

namespace qortest
{
ResourceTree::ResourceTree()
{
    fs.SetRootFolder(QOR::Utf8ToWide(folder.PathOf("Resources/")));
    fs.SetResourceMap(&map);
    cache.SetFileSystem(&fs);
    cache.SetResourceMap(&map);
}

void ResourceTree::Loose(const std::string& path, const std::string& bytes) const
{
    folder.Write("Resources/" + path, bytes);
}

void ResourceTree::Pack(const PackWriter& writer)
{
    // The archive must be on disk before OpenPack.
    writer.Save(folder.PathOf("game.pack"));
    fs.OpenPack();
}
} // namespace qortest
