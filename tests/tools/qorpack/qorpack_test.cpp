/*
 * Runs the built qorpack program on temporary folders and checks its exit codes, then opens the
 * pack it wrote with the engine's own CFileSystem. Writer and reader are thus tested against each
 * other.
 */
#include "QOR/core/StringUtils.h"
#include "QOR/fs/CFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
std::string Text(QOR::FileData data)
{
    if (data.failed)
        return "<failed>";
    // The size is passed on, so zero bytes inside the data survive.
    std::string text(reinterpret_cast<char*>(data.data.get()), data.size);
    return text;
}

// The shell splits the arguments, so paths must not contain spaces. A program ended by a signal
// gives -1, which no expected code matches.
int RunPack(const std::string& arguments)
{
    std::string command = std::string(QOR_BINARY_DIR) + "/bin/qorpack " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(qorpack, PackedFolderReadsBackThroughTheFileSystem)
{
    qortest::TempFolder source;
    source.Write("xml/config.xml", "<config/>");
    source.Write("atlases/b.xml", "B");
    source.Write("atlases/a.xml", "A");
    source.Write("binary.bin", std::string("\0\1\2", 3));
    qortest::TempFolder game;
    ASSERT_EQ(RunPack(source.Path() + " " + game.PathOf("game.pack")), 0);

    QOR::CFileSystem fs;
    // The test never creates Resources, so the contents can only come from game.pack beside it.
    fs.SetRootFolder(QOR::Utf8ToWide(game.PathOf("Resources/")));
    fs.OpenPack();
    ASSERT_TRUE(fs.GetPack().IsOpen());
    EXPECT_EQ(Text(fs.ReadFile("xml/config.xml", "rb")), "<config/>");
    EXPECT_EQ(Text(fs.ReadFile("binary.bin", "rb")), std::string("\0\1\2", 3));
    EXPECT_EQ(fs.ListDirectory("atlases"), (std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_EQ(fs.ListDirectory(""), (std::vector<std::string>{"atlases", "binary.bin", "xml"}));
    EXPECT_TRUE(fs.IsDirectory("xml"));
}

TEST(qorpack, RefusesBadArguments)
{
    qortest::TempFolder game;
    // Code 2 stands for wrong usage, 1 for a run that failed.
    EXPECT_EQ(RunPack(""), 2);
    EXPECT_EQ(RunPack(game.PathOf("missing") + " " + game.PathOf("game.pack")), 1);
    game.Write("src/" + std::string(255, 'n'), "x");
    EXPECT_EQ(RunPack(game.PathOf("src") + " " + game.PathOf("game.pack")), 1);
    EXPECT_FALSE(game.Exists("game.pack"));
}
