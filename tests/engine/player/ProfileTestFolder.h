#pragma once
// A fresh application-data folder per test ($XDG_DATA_HOME points at it) and
// small helpers to look at the files the profiles leave there.
#include "QOR/player/CPlayerManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace profiletest
{
namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string SizeRecord(size_t size)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((size >> (8 * i)) & 0xFF);
    return bytes;
}

class ProfileFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* base = std::getenv("QOR_TEST_TMP");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        if (m_InMemory && fs::is_directory("/dev/shm"))
            root = "/dev/shm";
        fs::create_directories(root);
        std::string pattern = (root / "profiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_AppData = pattern;
        const char* old = std::getenv("XDG_DATA_HOME");
        m_HadXdg = old != nullptr;
        if (old)
            m_OldXdg = old;
        setenv("XDG_DATA_HOME", m_AppData.c_str(), 1);
        m_Folder = m_AppData / "Publisher" / "Company" / "Product";
    }

    void TearDown() override
    {
        if (m_HadXdg)
            setenv("XDG_DATA_HOME", m_OldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(m_AppData, ignored);
    }

    // A manager with eight base profiles over the test's save folder, not loaded yet.
    std::unique_ptr<QOR::CPlayerManager> MakeManager(bool useDefaultPlayer = false)
    {
        auto manager = std::make_unique<QOR::CPlayerManager>();
        manager->CreatePlayerSlots<QOR::CBasePlayer>();
        manager->m_UseDefaultPlayer = useDefaultPlayer;
        manager->SetFolder("Company", "Product", "Publisher");
        return manager;
    }

    std::unique_ptr<QOR::CPlayerManager> LoadManager(bool useDefaultPlayer = false)
    {
        auto manager = MakeManager(useDefaultPlayer);
        manager->LoadAll();
        return manager;
    }

    fs::path File(const std::string& name) const { return m_Folder / name; }
    bool Exists(const std::string& name) const { return fs::exists(File(name)); }

    // Set by tests that write a great deal: a memory file system, where a
    // sync costs nothing, when there is one.
    bool m_InMemory = false;
    fs::path m_AppData;
    fs::path m_Folder;
    bool m_HadXdg = false;
    std::string m_OldXdg;
};
} // namespace profiletest
