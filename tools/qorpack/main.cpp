// qorpack <folder> <archive>: packs every file below folder into an archive
// whose entry names are the files' paths relative to folder.
#include "qorpack/PackWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: qorpack <folder> <archive>\n");
        return 2;
    }
    qorpack::PackWriter writer;
    if (!writer.AddFolder(argv[1]))
    {
        std::fprintf(stderr, "qorpack: cannot pack %s (unreadable, or a name longer than %zu bytes)\n",
                     argv[1], qorpack::PackWriter::kMaxNameLength);
        return 1;
    }
    if (!writer.Save(argv[2]))
    {
        std::fprintf(stderr, "qorpack: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("qorpack: %zu files into %s\n", writer.EntryCount(), argv[2]);
    return 0;
}
