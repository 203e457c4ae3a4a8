/*
 * Pins down how the Win32 file calls used here behave on real files and folders: searching,
 * opening, attributes, the current directory and moving. Most tests build a small tree in a
 * TempFolder, turn its paths into wide strings with Wide, and check both the result and what is
 * left on disk.
 */
#include "win32/FileApi.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Widens byte by byte, which keeps the text intact only for ASCII.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A failed search gives an empty list. The names are sorted because the order of a folder listing
// is not fixed.
std::vector<std::wstring> Search(const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first entry, so it is stored before the next one is
    // asked for.
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    EXPECT_TRUE(FindClose(search));
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(FileApi, FolderSearchTakesOnlyTheWholeFolderPattern)
{
    qortest::TempFolder folder;
    folder.Write("a/one.txt", "1");
    folder.MakeFolder("a/sub");
    std::wstring base = Wide(folder.PathOf("a"));
    const std::vector<std::wstring> all = {L".", L"..", L"one.txt", L"sub"};
    EXPECT_EQ(Search(base + L"/*"), all);
    EXPECT_EQ(Search(base + L"\\*"), all);
    // Each of these must find nothing: no pattern, a trailing slash only, a filter by extension, a
    // star without a separator or folder, a missing folder, and a file used as a folder.
    for (const std::wstring& bad : {base, base + L"/", base + L"/*.txt", base + L"*", std::wstring(L"*"),
                                    Wide(folder.PathOf("missing/*")), Wide(folder.PathOf("a/one.txt/*"))})
        EXPECT_TRUE(Search(bad).empty()) << std::string(bad.begin(), bad.end());
    WIN32_FIND_DATAW found;
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &found));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FileApi, FoldersNeverOpenAsFilesAndAttributesTellThemApart)
{
    qortest::TempFolder folder;
    folder.Write("file.bin", "x");
    folder.MakeFolder("dir");
    for (const wchar_t* mode : {L"rb", L"r", L"r+b"})
        EXPECT_EQ(_wfopen(Wide(folder.PathOf("dir")).c_str(), mode), nullptr);
    FILE* file = _wfopen(Wide(folder.PathOf("file.bin")).c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_commit(_fileno(file)), 0);
    std::fclose(file);
    EXPECT_EQ(GetFileAttributesW(Wide(folder.PathOf("dir")).c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(Wide(folder.PathOf("file.bin")).c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(Wide(folder.PathOf("none")).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileW(Wide(folder.PathOf("dir")).c_str()));
}

TEST(FileApi, CurrentDirectoryBufferSizes)
{
    // The needed size counts the closing zero, but the length returned on success does not: a path
    // of 4 characters gives 5 here and 4 below. One character too few returns the needed size
    // again and leaves the buffer as it was.
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    ASSERT_GT(needed, 1u);
    std::wstring buffer(needed, L'#');
    EXPECT_EQ(GetCurrentDirectoryW(needed - 1, buffer.data()), needed);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(GetCurrentDirectoryW(needed, buffer.data()), needed - 1);
    EXPECT_EQ(buffer[needed - 1], L'\0');
}

TEST(FileApi, MoveReplacesOnlyWhenAsked)
{
    qortest::TempFolder folder;
    folder.Write("new", "N");
    folder.Write("old", "O");
    std::wstring from = Wide(folder.PathOf("new")), to = Wide(folder.PathOf("old"));
    // Without the replace flag the move fails and the target keeps its content, so the same pair
    // of files serves for the second call.
    EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), 0));
    EXPECT_EQ(folder.Read("old"), "O");
    EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(folder.Read("old"), "N");
    EXPECT_FALSE(folder.Exists("new"));
}
