#pragma once
// A file system, edition map and resource cache wired together over a
// temporary folder: loose files under <tmp>/Resources/, the archive at
// <tmp>/game.pack. No engine is needed.
#include "QOR/atlas/CResourceMap.h"
#include "QOR/fs/CFileSystem.h"
#include "QOR/resource/CResourceManager.h"
#include "qorpack/PackWriter.h"
#include "support/TempFolder.h"

#include <string>

namespace qortest
{
using qorpack::PackWriter;

struct ResourceTree
{
    TempFolder folder;
    QOR::CFileSystem fs;
    QOR::CResourceMap map;
    QOR::CResourceManager cache;

    ResourceTree();
    // Writes Resources/<path>.
    void Loose(const std::string& path, const std::string& bytes) const;
    // Writes game.pack beside Resources/ and opens it.
    void Pack(const PackWriter& writer);
};

} // namespace qortest
