/*
 * Checks file access against real temporary folders and archives built on the spot. Reads try the
 * open archive first and then the loose file below the root, with names passed through the
 * resource map when one is set. Listings and folder checks also prefer the archive, but fall back
 * to the disk when its listing for that folder is empty. Writes, deletions and folder creation
 * take full paths and report success or failure, and a failed write must leave the earlier file as
 * it was.
 */
#include "QOR/fs/CFileSystem.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/StringUtils.h"
#include "qorpack/PackWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using QOR::CFileSystem;
using QOR::FileData;
using QOR::Utf8ToWide;
using qorpack::PackWriter;
using qortest::TempFolder;

namespace
{
// Turns a result into comparable text. The failure marker keeps a failed read apart from an empty
// file, which gives "".
std::string Text(FileData data)
{
    if (data.failed)
        return "<failed>";
    std::string text(reinterpret_cast<char*>(data.data.get()), data.size);
    return text;
}

// A temp folder standing for the executable's: Resources/ holds loose files,
// game.pack (when written) lies beside it.
struct Tree
{
    TempFolder folder;
    CFileSystem fs;

    // Only the path is set here; Resources itself appears on disk when a test first writes into
    // it.
    Tree() { fs.SetRootFolder(Utf8ToWide(folder.PathOf("Resources/"))); }
    // A failed ASSERT leaves only this helper: OpenPack is then skipped, but the calling test goes
    // on unless it checks for the failure.
    void Pack(const PackWriter& writer, const std::string& name = "game.pack")
    {
        ASSERT_TRUE(writer.Save(folder.PathOf(name)));
        fs.OpenPack();
    }
};
} // namespace

TEST(CFileSystem, ArchiveBesideTheRootWinsOverLooseFiles)
{
    Tree tree;
    tree.folder.Write("Resources/xml/config.xml", "loose");
    tree.folder.Write("Resources/only_loose.txt", "L");
    PackWriter writer;
    writer.AddFile("xml/config.xml", "packed");
    tree.Pack(writer);
    EXPECT_TRUE(tree.fs.GetPack().IsOpen());
    EXPECT_EQ(Text(tree.fs.ReadFile("xml/config.xml", "rb")), "packed");
    EXPECT_EQ(Text(tree.fs.ReadFile("only_loose.txt", "rb")), "L");
    EXPECT_EQ(Text(tree.fs.ReadFile("missing.txt", "rb")), "<failed>");
}

TEST(CFileSystem, ArchiveIsFoundWhenResourcesFolderDoesNotExist)
{
    // Nothing is written below Resources, so the archive's location must be worked out from the
    // root's path alone, without needing that folder on disk.
    Tree tree;
    PackWriter writer;
    writer.AddFile("a.txt", "A");
    tree.Pack(writer);
    ASSERT_FALSE(tree.folder.Exists("Resources"));
    EXPECT_EQ(Text(tree.fs.ReadFile("a.txt", "rb")), "A");
}

TEST(CFileSystem, EditionMayRenameTheArchive)
{
    Tree tree;
    QOR::CResourceMap map;
    map.SetRealPath("game.pack", "other.pack");
    // The map must be in place before Pack, because OpenPack looks up the name "game.pack" through
    // it.
    tree.fs.SetResourceMap(&map);
    PackWriter writer;
    writer.AddFile("a.txt", "renamed");
    tree.Pack(writer, "other.pack");
    EXPECT_EQ(Text(tree.fs.ReadFile("a.txt", "rb")), "renamed");
}

TEST(CFileSystem, DamagedArchiveFallsThroughToLooseFiles)
{
    Tree tree;
    tree.folder.Write("Resources/a.txt", "loose");
    PackWriter writer;
    writer.SetSignature("JUNKJUNK");
    writer.AddFile("a.txt", "packed");
    // Saved by hand instead of through Pack, so that the capture surrounds just the OpenPack call
    // whose message is checked.
    ASSERT_TRUE(writer.Save(tree.folder.PathOf("game.pack")));
    testing::internal::CaptureStdout();
    tree.fs.OpenPack();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info: This is dont QOR Game Pack!\n");
    EXPECT_FALSE(tree.fs.GetPack().IsOpen());
    EXPECT_EQ(Text(tree.fs.ReadFile("a.txt", "rb")), "loose");
}

TEST(CFileSystem, NoArchiveAtAllIsSilent)
{
    Tree tree;
    testing::internal::CaptureStdout();
    tree.fs.OpenPack();
    // A missing archive is a normal setup and prints nothing, unlike one that is present but
    // damaged.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(tree.fs.GetPack().IsOpen());
}

TEST(CFileSystem, FoldersAreNeverReadAsFiles)
{
    Tree tree;
    tree.folder.MakeFolder("Resources/xml/sub");
    tree.folder.Write("Resources/xml/file.xml", "x");
    // The empty path names the root folder itself. On POSIX systems fopen can succeed on a folder
    // opened for reading, so a successful open alone does not prove that the path is a file.
    for (const char* path : {"xml", "xml/sub", ""})
    {
        EXPECT_EQ(Text(tree.fs.ReadFile(path, "rb")), "<failed>") << path;
        EXPECT_FALSE(tree.fs.IsFileExists(path)) << path;
    }
    EXPECT_TRUE(tree.fs.IsFileExists("xml/file.xml"));
}

TEST(CFileSystem, IsFileExistsLooksAtRemappedLooseFilesOnly)
{
    Tree tree;
    tree.folder.Write("Resources/images/real.png", "R");
    PackWriter writer;
    writer.AddFile("images/packed.png", "P");
    tree.Pack(writer);
    QOR::CResourceMap map;
    map.SetRealPath("images/asked.png", "images/real.png");
    tree.fs.SetResourceMap(&map);
    // Unlike ReadFile, this check ignores the archive: the packed image can be read and is still
    // reported as absent.
    EXPECT_FALSE(tree.fs.IsFileExists("images/packed.png"));
    EXPECT_TRUE(tree.fs.IsFileExists("images/asked.png"));
    EXPECT_TRUE(tree.fs.IsFileExists("images/real.png"));
    EXPECT_FALSE(tree.fs.IsFileExists("images/none.png"));
}

TEST(CFileSystem, LooseListingIsSortedWithoutDotEntries)
{
    Tree tree;
    // Written out of order on purpose. The listing sorts by character code, so "B.xml" comes
    // before "a.xml", and the subfolder appears as "z" without its contents.
    for (const char* name : {"c.xml", "a.xml", "B.xml", "b.xml", "z/inner.txt"})
        tree.folder.Write(std::string("Resources/atlases/") + name, "x");
    EXPECT_EQ(tree.fs.ListDirectory("atlases"),
              (std::vector<std::string>{"B.xml", "a.xml", "b.xml", "c.xml", "z"}));
    // A missing folder and an empty one give the same empty list, so a caller cannot tell them
    // apart from it.
    EXPECT_TRUE(tree.fs.ListDirectory("none").empty());
    tree.folder.MakeFolder("Resources/empty");
    EXPECT_TRUE(tree.fs.ListDirectory("empty").empty());
}

TEST(CFileSystem, ArchiveListingComesFirstInStoredOrder)
{
    Tree tree;
    tree.folder.Write("Resources/atlases/loose.xml", "x");
    PackWriter writer;
    writer.AddDirectory("atlases", {"z.xml", "a.xml"});
    writer.AddDirectory("empty", {});
    tree.Pack(writer);
    // The two sources are not merged: once the archive lists something for the folder, loose.xml
    // is left out, and the archive's own order is kept.
    EXPECT_EQ(tree.fs.ListDirectory("atlases"), (std::vector<std::string>{"z.xml", "a.xml"}));
    tree.folder.Write("Resources/empty/only_loose.txt", "x");
    // The archive lists this folder as empty, so the loose folder is used, including a file added
    // after the archive was opened.
    EXPECT_EQ(tree.fs.ListDirectory("empty"), std::vector<std::string>{"only_loose.txt"});
}

TEST(CFileSystem, IsDirectoryFallsBackToTheLooseFolder)
{
    Tree tree;
    tree.folder.MakeFolder("Resources/loose_dir");
    tree.folder.Write("Resources/file.txt", "x");
    PackWriter writer;
    writer.AddDirectory("packed_dir", {"a"});
    // An empty archive listing does not make a folder. loose_dir is accepted for its folder on
    // disk, while empty_only_packed has none and is refused.
    writer.AddDirectory("loose_dir", {});
    writer.AddDirectory("empty_only_packed", {});
    tree.Pack(writer);
    EXPECT_TRUE(tree.fs.IsDirectory("packed_dir"));
    EXPECT_TRUE(tree.fs.IsDirectory("loose_dir"));
    EXPECT_FALSE(tree.fs.IsDirectory("empty_only_packed"));
    EXPECT_FALSE(tree.fs.IsDirectory("file.txt"));
    EXPECT_FALSE(tree.fs.IsDirectory("missing"));
}

TEST(CFileSystem, WriteReplacesWholeFilesAndLeavesNoTemporary)
{
    TempFolder folder;
    CFileSystem fs;
    std::wstring path = Utf8ToWide(folder.PathOf("players.dat"));
    ASSERT_TRUE(fs.WriteFileW(path, "first version", 13));
    EXPECT_EQ(folder.Read("players.dat"), "first version");
    // The new text is shorter than the old, so overwriting in place without truncating would leave
    // the tail of "first version" behind.
    ASSERT_TRUE(fs.WriteFileW(path, "v2", 2));
    EXPECT_EQ(folder.Read("players.dat"), "v2");
    // A null pointer is accepted with size zero and produces an empty file.
    ASSERT_TRUE(fs.WriteFileA(folder.PathOf("empty.dat"), nullptr, 0));
    EXPECT_EQ(folder.Read("empty.dat"), "");
    // The temporary is the target's name with ".tmp" added, and it must be gone after a successful
    // write.
    EXPECT_FALSE(folder.Exists("players.dat.tmp"));
    EXPECT_FALSE(folder.Exists("empty.dat.tmp"));
}

TEST(CFileSystem, FailedWriteReportsAndKeepsTheOldFile)
{
    TempFolder folder;
    CFileSystem fs;
    EXPECT_FALSE(fs.WriteFileA(folder.PathOf("no_such_folder/a.dat"), "x", 1));

    folder.MakeFolder("a_folder");
    // The temporary can be written here, but it cannot replace a folder. The write must then fail,
    // keep the folder and remove the temporary.
    EXPECT_FALSE(fs.WriteFileA(folder.PathOf("a_folder"), "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf("a_folder")));
    EXPECT_FALSE(folder.Exists("a_folder.tmp"));

    // The temporary cannot be made (a folder holds its name): the old file stays.
    folder.Write("player_0.dat", "old");
    folder.MakeFolder("player_0.dat.tmp");
    EXPECT_FALSE(fs.WriteFileA(folder.PathOf("player_0.dat"), "new", 3));
    EXPECT_EQ(folder.Read("player_0.dat"), "old");
}

TEST(CFileSystem, FolderAndDeleteOperationsReportTheSystemResult)
{
    TempFolder folder;
    CFileSystem fs;
    std::wstring dir = Utf8ToWide(folder.PathOf("Company"));
    EXPECT_TRUE(fs.CreateDirectoryW(dir));
    // False also means that the folder already exists, so it must not be read as "no folder
    // there".
    EXPECT_FALSE(fs.CreateDirectoryW(dir));
    EXPECT_TRUE(fs.CreateDirectoryA(folder.PathOf("Company/Product")));
    // Just one level is created per call; the parent has to exist.
    EXPECT_FALSE(fs.CreateDirectoryA(folder.PathOf("none/deeper")));

    folder.Write("Company/player_1.dat", "x");
    EXPECT_TRUE(fs.DeleteFileW(dir + L"/player_1.dat"));
    EXPECT_FALSE(fs.DeleteFileW(dir + L"/player_1.dat"));
    // File deletion refuses folders, even empty ones.
    EXPECT_FALSE(fs.DeleteFileA(folder.PathOf("Company/Product")));
    EXPECT_TRUE(folder.Exists("Company/Product"));
}

TEST(CFileSystem, UnicodePathsRoundTrip)
{
    TempFolder folder;
    CFileSystem fs;
    std::wstring dir = Utf8ToWide(folder.Path()) + L"/Spieler \u00e9\u4e2d";
    ASSERT_TRUE(fs.CreateDirectoryW(dir));
    ASSERT_TRUE(fs.WriteFileW(dir + L"/p.dat", "u", 1));
    // The same name in UTF-8: U+00E9 is the bytes C3 A9 and U+4E2D is E4 B8 AD.
    EXPECT_EQ(folder.Read("Spieler \xc3\xa9\xe4\xb8\xad/p.dat"), "u");
}

TEST(CFileSystem, CurrentDirOpenFileAndSystemFolders)
{
    TempFolder folder;
    CFileSystem fs;
    folder.Write("here.txt", "H");
    std::wstring before = fs.GetCurrentDir();
    ASSERT_FALSE(before.empty());
    // The current directory belongs to the whole process, so it is put back below for the tests
    // that follow.
    ASSERT_TRUE(fs.SetCurrentDir(Utf8ToWide(folder.Path())));
    // The temporary path may contain symbolic links, which the system resolves when it reports the
    // current directory; canonical makes both sides comparable.
    EXPECT_EQ(fs.GetCurrentDir(), Utf8ToWide(std::filesystem::canonical(folder.Path()).string()));
    // OpenFile takes the name relative to the current directory, not to the root folder, and the
    // caller closes the handle.
    FILE* file = fs.OpenFile("here.txt", "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(fs.OpenFile("missing.txt", "rb"), nullptr);
    EXPECT_TRUE(fs.SetCurrentDir(before));
    EXPECT_FALSE(fs.SetCurrentDir(L"/no/such/folder/here"));

    std::wstring module = fs.GetModulePath();
    EXPECT_NE(module.find(L"qor_engine_tests"), std::wstring::npos);
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copy the value now, because a later setenv may invalidate the pointer from getenv. An unset
    // variable is unset again at the end instead of becoming an empty one.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(fs.GetAppDataPath(), L"/tmp/xdg-here");
    if (saved)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(CFileSystem, DefaultRootIsResourcesBesideTheExecutable)
{
    CFileSystem fs;
    std::wstring module = fs.GetModulePath();
    // Keep everything up to and including the last slash of the executable's path.
    std::wstring expected = module.substr(0, module.rfind(L'/') + 1) + L"Resources/";
    EXPECT_EQ(fs.GetRootFolder(), expected);
}
