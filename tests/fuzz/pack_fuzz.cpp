// Feeds the archive reader arbitrary bytes as a "game.pack" and reads back
// every entry and listing it reports; nothing may be read outside the file.
#include "FuzzStartUp.h"
#include "QOR/fs/CPackFile.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    FILE* file = std::tmpfile();
    if (!file)
        return 0;
    if (size)
        std::fwrite(data, 1, size, file);
    std::rewind(file);
    QOR::CPackFile pack;
    if (!pack.Open(file))
        return 0;
    for (const auto& [name, entry] : pack.GetEntries())
    {
        QOR::FileData read = pack.ReadEntry(name);
        if (!read.failed && read.size != entry.size)
            __builtin_trap();
        pack.GetDirectoryList(name);
    }
    pack.GetDirectoryList("");
    return 0;
}
