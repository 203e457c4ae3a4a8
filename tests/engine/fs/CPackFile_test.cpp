/*
 * Builds archives in memory, some of them deliberately broken, and checks what the reader accepts.
 * Open checks the signature first and the version second, then loads the record table and the
 * folder listing; a later read finds a name in that table and fetches its bytes from the file.
 * Damage in a single record costs that record and not the archive. A failed open leaves the
 * previously opened archive usable.
 */
#include "QOR/fs/CPackFile.h"

#include "qorpack/PackWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

using QOR::CPackFile;
using QOR::FileData;
using qorpack::PackWriter;

namespace
{
// Puts the bytes into an unnamed temporary file and rewinds it, so that reading starts at the
// first byte.
FILE* MemoryFile(const std::string& bytes)
{
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// The marker separates a refused read from an entry of zero bytes, which gives "".
std::string ReadText(CPackFile& pack, const std::string& name)
{
    FileData data = pack.ReadEntry(name);
    if (data.failed)
        return "<failed>";
    std::string text(reinterpret_cast<char*>(data.data.get()), data.size);
    return text;
}

// Adds the zero that ends a stored name. The reader also drops the last character before that
// zero, which is why raw names in these tests carry one extra letter.
std::string Field(const std::string& text)
{
    return text + std::string(1, '\0');
}

// Overwrites four existing bytes with the low byte first; the string is not grown, so at + 4 must
// lie within it.
void PutU32(std::string& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = (char)((value >> (8 * i)) & 0xFF);
}
} // namespace

TEST(CPackFile, NamesAreSlashPathsWithoutTheExtraCharacterAndExact)
{
    PackWriter writer;
    writer.AddFile("xml/config.xml", "written");
    std::string raw = "raw bytes";
    writer.AddRawRecord(Field("images\\a.pngQ"), 0, 0); // patched below
    std::string bytes = writer.Build();
    // The header takes 16 bytes and a record 264: 256 for the name, then four for the size and
    // four for the offset. The second record therefore starts at 280, with its size at 536 and its
    // offset at 540.
    size_t rawRecord = 16 + 264;
    PutU32(bytes, rawRecord + 256, (uint32_t)raw.size());
    // The offset is the present end of the archive, so it must be taken before the raw bytes are
    // appended there.
    PutU32(bytes, rawRecord + 260, (uint32_t)bytes.size());
    bytes += raw;

    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(bytes)));
    EXPECT_EQ(ReadText(pack, "xml/config.xml"), "written");
    // The stored backslash becomes a slash and the final Q is dropped. A request is not converted
    // in the same way, so asking with a backslash, the extra letter or other capitals fails.
    EXPECT_EQ(ReadText(pack, "images/a.png"), raw);
    EXPECT_EQ(ReadText(pack, "images/a.pngQ"), "<failed>");
    EXPECT_EQ(ReadText(pack, "images\\a.png"), "<failed>");
    EXPECT_EQ(ReadText(pack, "XML/config.xml"), "<failed>");
    EXPECT_EQ(ReadText(pack, "xml/Config.xml"), "<failed>");
}

TEST(CPackFile, LaterRecordWithTheSameNameWins)
{
    PackWriter writer;
    writer.AddFile("a.txt", "first");
    writer.AddFile("a.txt", "second");
    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
    EXPECT_EQ(ReadText(pack, "a.txt"), "second");
    // The second record replaces the first in the table instead of standing beside it.
    EXPECT_EQ(pack.GetEntries().size(), 1u);
}

TEST(CPackFile, SignatureAndVersionChecks)
{
    struct Case
    {
        std::string signature;
        uint32_t version;
        bool opens;
        const char* message;
    };
    // The signature passes when QORPACK occurs anywhere before the first zero, so a leading x or a
    // trailing S is accepted. A zero within the word or ahead of it hides the match. The explicit
    // length 8 keeps such zeros in the string.
    const Case cases[] = {
        {std::string("QORPACK\0", 8), 1, true, ""},
        {"xQORPACK", 1, true, ""},
        {"QORPACKS", 1, true, ""},
        {std::string("QORPAC\0K", 8), 1, false, "Info: This is dont QOR Game Pack!\n"},
        {"NOTAPACK", 1, false, "Info: This is dont QOR Game Pack!\n"},
        {std::string("\0QORPACK", 8), 1, false, "Info: This is dont QOR Game Pack!\n"},
        {"QORPACK", 0, false, "Info: Pack version isn't 1!\n"},
        {"QORPACK", 2, false, "Info: Pack version isn't 1!\n"},
    };
    for (const Case& c : cases)
    {
        PackWriter writer;
        writer.SetSignature(c.signature);
        writer.SetVersion(c.version);
        writer.AddFile("a.txt", "A");
        CPackFile pack;
        testing::internal::CaptureStdout();
        bool opened = pack.Open(MemoryFile(writer.Build()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.signature;
        EXPECT_EQ(opened, c.opens) << c.signature;
        EXPECT_EQ(pack.IsOpen(), c.opens) << c.signature;
        EXPECT_EQ(ReadText(pack, "a.txt"), c.opens ? "A" : "<failed>") << c.signature;
    }
}

TEST(CPackFile, TruncatedHeadersAreRefusedWithTheirMessage)
{
    std::string good = []
    {
        PackWriter writer;
        writer.AddFile("a.txt", "A");
        return writer.Build();
    }();
    struct Case
    {
        size_t length;
        const char* message;
    };
    // The signature fills bytes 0 to 7 and the version bytes 8 to 11. Lengths 0 and 7 cut the
    // signature; 8 and 11 leave it whole but give none or three of the version's four bytes.
    const Case cases[] = {{0, "Info: This is dont QOR Game Pack!\n"},
                          {7, "Info: This is dont QOR Game Pack!\n"},
                          {8, "Info: Pack version isn't 1!\n"},
                          {11, "Info: Pack version isn't 1!\n"}};
    for (const Case& c : cases)
    {
        CPackFile pack;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(pack.Open(MemoryFile(good.substr(0, c.length))));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.length;
    }
}

TEST(CPackFile, FailedOpenKeepsTheArchiveItHad)
{
    PackWriter good;
    good.AddFile("a.txt", "A");
    PackWriter bad = good;
    bad.SetVersion(7);
    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(good.Build())));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pack.Open(MemoryFile(bad.Build())));
    testing::internal::GetCapturedStdout();
    // The failed archive must not have replaced the file or the table, so the old entry is still
    // readable.
    EXPECT_TRUE(pack.IsOpen());
    EXPECT_EQ(ReadText(pack, "a.txt"), "A");
}

TEST(CPackFile, ReadEntryRefusesBytesOutsideTheFile)
{
    PackWriter writer;
    writer.AddFile("inside.txt", "0123456789");
    std::string probe = writer.Build();
    // The offsets are needed before the records are added, so the final size is worked out ahead:
    // the present size plus three records. The assertion below confirms it.
    uint32_t end = (uint32_t)probe.size() + 3 * 264; // three raw records follow
    writer.AddRawRecord(Field("at_end.binX"), 0, end);
    writer.AddRawRecord(Field("last_byte.binX"), 1, end - 1);
    writer.AddRawRecord(Field("past_end.binX"), 2, end - 1);
    std::string bytes = writer.Build();
    ASSERT_EQ(bytes.size(), end);

    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(bytes)));
    EXPECT_EQ(ReadText(pack, "inside.txt"), "0123456789");
    // Zero bytes at the very end are a valid, empty read. One byte at end - 1 is the closing "9"
    // of inside.txt, and two bytes from there pass the end by one and are refused whole, not
    // shortened.
    EXPECT_EQ(ReadText(pack, "at_end.bin"), "");
    EXPECT_EQ(ReadText(pack, "last_byte.bin"), "9");
    EXPECT_EQ(ReadText(pack, "past_end.bin"), "<failed>");

    PackWriter huge;
    // Both fields hold the largest 32-bit value, and the read must fail like any other outside the
    // file.
    huge.AddRawRecord(Field("huge.binX"), 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_TRUE(pack.Open(MemoryFile(huge.Build())));
    EXPECT_EQ(ReadText(pack, "huge.bin"), "<failed>");
}

TEST(CPackFile, DamagedTableRecordsAreSkippedSafely)
{
    PackWriter writer;
    writer.AddFile("kept.txt", "K");
    // Three unusable names and a table tail shorter than a record follow one good entry. They are
    // passed over, and both the good entry and the folder listing are still read.
    writer.AddRawRecord(std::string(256, 'n'), 1, 0); // no zero byte at all
    writer.AddRawRecord(Field(""), 1, 0);             // empty text
    writer.AddRawRecord(Field("z"), 1, 0);            // only the extra character
    writer.SetTableTail(std::string(100, 'x'));       // length not a multiple of 264
    writer.AddDirectory("folder", {"kept.txt"});
    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
    EXPECT_EQ(pack.GetEntries().size(), 1u);
    EXPECT_EQ(ReadText(pack, "kept.txt"), "K");
    EXPECT_EQ(ReadText(pack, ""), "<failed>");
    EXPECT_EQ(pack.GetDirectoryList("folder"), std::vector<std::string>{"kept.txt"});
}

TEST(CPackFile, TruncatedTableAndListingYieldWhatIsPresent)
{
    PackWriter writer;
    writer.AddFile("a.txt", "A");
    writer.AddFile("b.txt", "B");
    std::string bytes = writer.Build();
    CPackFile pack;
    // Cut inside the second record: the first record survives, its bytes do not.
    ASSERT_TRUE(pack.Open(MemoryFile(bytes.substr(0, 16 + 264 + 100))));
    // The cut leaves 380 bytes: the header, the first record up to 280 and 100 bytes of the
    // second. The name a.txt is thus known, but its data lay beyond the cut and reading it fails.
    EXPECT_EQ(pack.GetEntries().size(), 1u);
    EXPECT_EQ(ReadText(pack, "a.txt"), "<failed>");
    EXPECT_TRUE(pack.GetDirectoryList("").empty());
}

TEST(CPackFile, NameLengthLimit)
{
    // The limit itself and one below it must both survive writing and reading; one above is
    // refused by the writer, which then holds no entry.
    for (size_t length : {PackWriter::kMaxNameLength - 1, PackWriter::kMaxNameLength})
    {
        PackWriter writer;
        std::string name(length, 'a');
        ASSERT_TRUE(writer.AddFile(name, "long"));
        CPackFile pack;
        ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
        EXPECT_EQ(ReadText(pack, name), "long") << length;
    }
    PackWriter writer;
    EXPECT_FALSE(writer.AddFile(std::string(PackWriter::kMaxNameLength + 1, 'a'), "x"));
    EXPECT_EQ(writer.EntryCount(), 0u);
}

TEST(CPackFile, DirectoryListing)
{
    PackWriter writer;
    // The names of the root and of the element around the files do not matter. Only the first such
    // element in a directory counts, and only its file children: "ignored" and "no" are skipped. A
    // file without a name is listed as "", and a directory without one is found under "".
    writer.SetListing(
        "<anything>"
        "<directory name=\"atlases\"><whatever><file name=\"b.xml\"/><file name=\"sub\\a.xml\"/>"
        "<other name=\"no\"/><file/></whatever><second><file name=\"ignored\"/></second></directory>"
        "<notdirectory name=\"x\"><f><file name=\"y\"/></f></notdirectory>"
        "<directory><list><file name=\"top\"/></list></directory>"
        "<directory name=\"empty\"/>"
        "</anything>");
    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
    EXPECT_EQ(pack.GetDirectoryList("atlases"), (std::vector<std::string>{"b.xml", "sub/a.xml", ""}));
    EXPECT_EQ(pack.GetDirectoryList(""), std::vector<std::string>{"top"});
    EXPECT_TRUE(pack.GetDirectoryList("x").empty());
    EXPECT_TRUE(pack.GetDirectoryList("empty").empty());
    EXPECT_TRUE(pack.GetDirectoryList("Atlases").empty());

    // A listing that cannot be parsed does not stop the archive from opening; its folders just
    // come back empty.
    writer.SetListing("<broken><directory name=\"d\">");
    ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
    EXPECT_TRUE(pack.GetDirectoryList("d").empty());
}

TEST(CPackFile, ClosedArchiveReadsNothing)
{
    CPackFile pack;
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_TRUE(pack.ReadEntry("a").failed);
    EXPECT_TRUE(pack.GetDirectoryList("").empty());
    EXPECT_FALSE(pack.Open(nullptr));
}

// Both threads use one open archive. If their file accesses interleaved, a read could return
// another entry's bytes, and the comparison would count it.
TEST(CPackFile, ReadsFromTwoThreadsNeverMixEntries)
{
    PackWriter writer;
    const int count = 64;
    // Length and letter together identify an entry: f4 and f30 both consist of "e", but have 4100
    // and 4126 bytes.
    for (int i = 0; i < count; ++i)
        writer.AddFile("f" + std::to_string(i), std::string(4096 + i, (char)('a' + i % 26)));
    CPackFile pack;
    ASSERT_TRUE(pack.Open(MemoryFile(writer.Build())));
    auto reader = [&](int start, int* bad)
    {
        for (int round = 0; round < 20; ++round)
            for (int i = 0; i < count; ++i)
            {
                // The offset makes the threads walk the same entries from different starting
                // points, 0 and 17, wrapping after the last.
                int k = (i + start) % count;
                if (ReadText(pack, "f" + std::to_string(k)) != std::string(4096 + k, (char)('a' + k % 26)))
                    ++*bad;
            }
    };
    int bad1 = 0, bad2 = 0;
    std::thread other(reader, 17, &bad2);
    reader(0, &bad1);
    // Join before adding the counts: each thread writes its own counter without a lock, and bad2
    // is complete only once the other thread has ended.
    other.join();
    EXPECT_EQ(bad1 + bad2, 0);
}
