#pragma once
// The start-up of the targets that feed the game's own readers: an engine
// with the game's set-up, but no window, GL device or sound card, over a
// copy of the source tree's hand-written data in a folder of the process's
// own (profiles are saved beside it, never in the user's folder). A target
// writes the files under test into that folder and runs the reader; turns
// are stepped by hand. Standard output is sent away as in FuzzStartUp.h.
#include "GameEntry.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CContainerObject.h"
#include "support/TempFolder.h"
#include "theora/TheoraVideoManager.h"
#include "win32/TestHooks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qortest
{
class GameFuzz
{
public:
    static GameFuzz& Get()
    {
        static GameFuzz game;
        return game;
    }

    QOR::CGameEngine& Engine() { return *m_Engine; }

    // A data file of the input's, relative to Resources. Whatever the cache
    // no longer uses is dropped first, so that the file is read anew.
    void Write(const std::string& relative, const std::string& bytes)
    {
        m_Engine->m_ResourceManager.ReleaseUnused();
        m_Folder.Write("Resources/" + relative, bytes);
    }

    // One turn of dt seconds, as the engine's own turn but without its clock.
    void Step(double dt)
    {
        m_Engine->m_TimeStep = dt;
        m_Engine->m_TotalTime += dt;
        m_Engine->m_TweenManager.Update(float(dt));
        if (m_Engine->m_VideoManager)
            m_Engine->m_VideoManager->update(float(dt));
        m_Engine->m_SceneManager.Update();
        m_Engine->m_SceneManager.GetRoot()->Draw();
    }

    // The scenes closed and dropped, and the cache of what they used.
    void CloseScenes()
    {
        m_Engine->m_SceneManager.DestroyScenes();
        m_Engine->m_TweenManager.Clear();
        m_Engine->m_ResourceManager.ReleaseUnused();
    }

private:
    GameFuzz()
    {
        if (!std::freopen("/dev/null", "w", stdout))
            std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("XDG_DATA_HOME", m_Folder.PathOf("save").c_str(), 1);
        std::filesystem::create_directories(m_Folder.PathOf("save"));
        std::filesystem::create_directories(m_Folder.PathOf("Resources"));
        const std::filesystem::path data = std::filesystem::path(QOR_SOURCE_DIR) / "data";
        std::filesystem::copy(data / "xml", m_Folder.PathOf("Resources/xml"),
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(data / "edition.xml", m_Folder.PathOf("Resources/edition.xml"));
        // The engine opens no scene of its own: each target opens what it reads.
        std::ifstream in(m_Folder.PathOf("Resources/xml/config.xml"));
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string start = "value=\"scene_splash\"";
        if (const std::size_t at = config.find(start); at != std::string::npos)
            config.replace(at, start.size(), "value=\"\"");
        m_Folder.Write("Resources/xml/config.xml", config);

        win32::SetManualTime(0, false);
        const std::wstring exe = QOR::Utf8ToWide(m_Folder.PathOf("qor"));
        win32::SetModuleFileNameOverride(exe.c_str());
        m_Engine = new QOR::CGameEngine();
        QOR::g_Engine = m_Engine;
        game::PrepareGame(*m_Engine);
        m_Engine->Load();
    }

    // Every save is synced to disk: in memory, where there is one, that is cheap.
    static bool PreferMemoryFolder()
    {
        if (!std::getenv("QOR_TEST_TMP") && std::filesystem::is_directory("/dev/shm"))
            setenv("QOR_TEST_TMP", "/dev/shm", 1);
        return true;
    }

    bool m_InMemory = PreferMemoryFolder();
    // Lives as long as the process: the folder is removed at exit, the
    // engine is never destroyed (as in the game's own run).
    TempFolder m_Folder;
    QOR::CGameEngine* m_Engine = nullptr;
};

// The input cut at its NUL bytes into count files; missing ones are empty and
// the last one keeps any further NUL bytes.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> parts(count);
    const char* text = reinterpret_cast<const char*>(data);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] == '\0' && part + 1 < count)
            ++part;
        else
            parts[part] += text[i];
    }
    return parts;
}
} // namespace qortest
