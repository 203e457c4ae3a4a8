// Reads every entry of a generated archive of a few thousand files, and the
// same files loose with plain open/read/close, and prints MB/s of both. The
// page cache is warm for both: the figure is the cost of the reader itself.
#include "QOR/core/StringUtils.h"
#include "QOR/fs/CFileSystem.h"
#include "qorpack/PackWriter.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

uint64_t ReadLoose(const std::vector<std::string>& paths)
{
    uint64_t total = 0;
    // One buffer serves all files, so memory is allocated only when a file is larger than those
    // before it.
    std::vector<char> buffer;
    for (const std::string& path : paths)
    {
        int fd = open(path.c_str(), O_RDONLY);
        // A file that cannot be opened adds nothing, which later shows as a short read in the byte
        // comparison.
        if (fd < 0)
            continue;
        // The offset of the end is the file's size; the second seek goes back so that the read
        // starts at byte 0.
        off_t size = lseek(fd, 0, SEEK_END);
        lseek(fd, 0, SEEK_SET);
        buffer.resize((size_t)size);
        ssize_t got = read(fd, buffer.data(), buffer.size());
        close(fd);
        total += got > 0 ? (uint64_t)got : 0;
    }
    return total;
}

uint64_t ReadPacked(QOR::CFileSystem& fs, const std::vector<std::string>& names)
{
    uint64_t total = 0;
    for (const std::string& name : names)
    {
        // Each file comes back in its own FileData, so the cost of handing over a result is part
        // of the archive's figure, unlike the reused buffer above.
        QOR::FileData data = fs.ReadFile(name, "rb");
        total += data.size;
    }
    return total;
}
} // namespace

int main()
{
    const int fileCount = 4000;
    const int rounds = 5;
    qortest::TempFolder folder;
    qorpack::PackWriter writer;
    // A fixed seed gives the same sequence of sizes on each run with the same library, which keeps
    // runs comparable.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> sizes(512, 48 * 1024);
    std::vector<std::string> names, loosePaths;
    uint64_t bytes = 0;
    for (int i = 0; i < fileCount; ++i)
    {
        // Files are spread over 40 folders of 100 each; number 41 becomes data/d1/file41.bin.
        std::string name = "data/d" + std::to_string(i % 40) + "/file" + std::to_string(i) + ".bin";
        // Each file is one letter repeated, 512 to 49152 bytes long, and the same content goes to
        // the archive and to the loose copy.
        std::string content((size_t)sizes(random), (char)('a' + i % 26));
        writer.AddFile(name, content);
        loosePaths.push_back(folder.Write("loose/" + name, content));
        names.push_back(name);
        bytes += content.size();
    }
    if (!writer.Save(folder.PathOf("game.pack")))
    {
        std::printf("pack_run: could not write the archive\n");
        return 0;
    }
    QOR::CFileSystem fs;
    // The root is set first because OpenPack takes no path of its own.
    fs.SetRootFolder(QOR::Utf8ToWide(folder.PathOf("Resources/")));
    fs.OpenPack();

    // One unmeasured pass over each set warms the page cache before timing.
    ReadPacked(fs, names);
    ReadLoose(loosePaths);
    // Starts far above any real time, so the first round replaces it; the fastest round is kept
    // because disturbances only add time.
    double packedBest = 1e9, looseBest = 1e9;
    uint64_t packedBytes = 0, looseBytes = 0;
    for (int round = 0; round < rounds; ++round)
    {
        Clock::time_point start = Clock::now();
        packedBytes = ReadPacked(fs, names);
        packedBest = std::min(packedBest, Seconds(start));
        start = Clock::now();
        looseBytes = ReadLoose(loosePaths);
        looseBest = std::min(looseBest, Seconds(start));
    }
    double mb = (double)bytes / (1024.0 * 1024.0);
    std::printf("pack_run: %d files, %.1f MB, best of %d rounds\n", fileCount, mb, rounds);
    // 94.7 MB in a best round of 50 ms prints as 1894 MB/s. The byte count of the last round is
    // checked against what was written.
    std::printf("archive through CFileSystem::ReadFile: %.0f MB/s (%.1f ms)%s\n", mb / packedBest,
                packedBest * 1000.0, packedBytes == bytes ? "" : " [short read]");
    std::printf("loose files with open/read/close:      %.0f MB/s (%.1f ms)%s\n", mb / looseBest,
                looseBest * 1000.0, looseBytes == bytes ? "" : " [short read]");
    return 0;
}
