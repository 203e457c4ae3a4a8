/*
 * Runs a real engine instance against a generated sound file and follows its sound manager from
 * device opening to device closing. Load opens the device, LoadSounds then reads the list through
 * the engine's file system, and window messages pause and resume playback. Update takes the source
 * back from an ended sound, and RunShutdown closes the device after the engine's threads are done.
 * The fixture owns both the temporary folder and the engine.
 */
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "support/OggFixture.h"
#include "support/TempFolder.h"
#include "win32/Windows.h"

#include <gtest/gtest.h>

using namespace QOR;

namespace
{
class CGameEngineSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qortest::OggTone tone;
        // Three seconds keep the sound playing through the message steps below, so a stop seen
        // there comes from the pause and not from the end of the tone.
        tone.seconds = 3.0f;
        const std::vector<unsigned char> ogg = qortest::MakeOggTone(tone);
        m_Folder.Write("Resources/sounds/a.ogg", std::string(ogg.begin(), ogg.end()));
        m_Folder.Write("Resources/xml/sounds.xml",
                       R"(<sounds><sound name="a" path="sounds/a.ogg"/></sounds>)");
        // The global and the fixture must refer to one instance: WindowProc gets a null window
        // below, yet its effects are checked on m_Engine.
        m_Engine = new CGameEngine();
        g_Engine = m_Engine;
        // Set this before Load and LoadSounds, since their relative paths start from this root.
        m_Engine->m_FileSystem->SetRootFolder(Utf8ToWide(m_Folder.PathOf("Resources/")));
    }
    void TearDown() override { delete m_Engine; }

    qortest::TempFolder m_Folder;
    CGameEngine* m_Engine = nullptr;
};
} // namespace

TEST_F(CGameEngineSoundTest, LoadOpensTheDeviceFocusPausesTurnsUpdateAndShutdownClosesIt)
{
    CSoundManager& sounds = m_Engine->m_SoundManager;
    EXPECT_EQ(sounds.GetDevice(), nullptr);
    m_Engine->Load();
    ASSERT_NE(sounds.GetDevice(), nullptr);
    sounds.LoadSounds("xml/sounds.xml"); // the loading scene's call, through the engine's cache
    sounds.Play("a");
    ASSERT_TRUE(sounds.IsPlaying("a"));

    struct Step
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool playing;
    };
    const Step steps[] = {
        {"focus lost", WM_ACTIVATEAPP, 0, false},
        {"focus back", WM_ACTIVATEAPP, 1, true},
        {"window drag starts", WM_ENTERSIZEMOVE, 0, false},
        {"window drag ends", WM_EXITSIZEMOVE, 0, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        COperatingSystem::WindowProc(nullptr, step.message, step.wParam, 0);
        EXPECT_EQ(sounds.IsPlaying("a"), step.playing);
        EXPECT_EQ(m_Engine->m_Paused, !step.playing);
    }

    // The turn's update runs the sound check: an ended sound gives its source back.
    alSourceStop(sounds.GetSound("a")->GetSource());
    m_Engine->m_TimeManager->Init();
    m_Engine->Update();
    // Zero means that the sound holds no source.
    EXPECT_EQ(sounds.GetSound("a")->GetSource(), 0u);

    m_Engine->RunShutdown();
    EXPECT_EQ(sounds.GetDevice(), nullptr);
    EXPECT_FALSE(sounds.IsLoaded());
    EXPECT_EQ(sounds.GetSound("a"), nullptr);
}

namespace
{
// The engine's thread loads the sound list late; it must find the device open.
int LoadSoundsLate(void* engine)
{
    // The delay makes it likely that RunShutdown starts while this thread is still waiting, which
    // is the order under test.
    Sleep(100);
    auto* self = static_cast<CGameEngine*>(engine);
    self->m_SoundManager.LoadSounds("xml/sounds.xml");
    return self->m_SoundManager.GetDevice() != nullptr ? 1 : 0;
}
} // namespace

TEST_F(CGameEngineSoundTest, ShutdownWaitsForTheEnginesThreadsBeforeClosingTheDevice)
{
    m_Engine->Load();
    ASSERT_NE(m_Engine->m_SoundManager.GetDevice(), nullptr);
    CThread* loader = m_Engine->StartThread(&LoadSoundsLate, m_Engine);
    ASSERT_NE(loader, nullptr);
    m_Engine->RunShutdown();
    EXPECT_EQ(loader->GetExitCode(), 1); // it had finished, with the device still open
    EXPECT_EQ(m_Engine->m_SoundManager.GetDevice(), nullptr);
}
