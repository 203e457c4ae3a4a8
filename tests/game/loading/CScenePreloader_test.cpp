// The loading scene moves its bar towards what the loader thread has loaded
// and never past it, opens the title only after everything is in, gives the
// sounds the player's volumes, survives missing files, a restart of the
// scenes and a close of the game while it loads.
#include "loading/CScenePreloader.h"

#include "QOR/core/CThread.h"
#include "QOR/gui/CLabelObject.h"
#include "support/GameHarness.h"
#include "support/Printed.h"

#include "win32/Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using game::CScenePreloader;
using qortest::GameHarness;

// The loader waits before each step until the test has opened it.
std::atomic<int> g_OpenSteps{0};

// Real time: the harness's clock is a manual one.
void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Gate(int step)
{
    for (int waited = 0; step > g_OpenSteps.load() && waited < 20000; ++waited)
        Pause();
}

struct LoaderStage
{
    GameHarness game;

    explicit LoaderStage(int openSteps, const std::function<void(GameHarness&)>& prepare = nullptr)
    {
        g_OpenSteps = openSteps;
        CScenePreloader::SetLoaderStepHook(Gate);
        if (prepare)
            prepare(game);
        game.SetStartScene("scene_preloader");
        game.Start();
    }
    ~LoaderStage()
    {
        g_OpenSteps = 3;
        game.Engine().JoinThreads();
        CScenePreloader::SetLoaderStepHook(nullptr);
    }
    CScenePreloader* Loader() { return game::g_PreloaderScene; }
    std::string Top() { return game.TopScene() ? game.TopScene()->GetName() : ""; }
    std::wstring Percent()
    {
        auto* label = dynamic_cast<QOR::CLabelObject*>(Loader()->GetChild("percent_label"));
        return label ? label->GetText() : L"";
    }
    bool WaitForTarget(float target)
    {
        for (int i = 0; i < 5000 && Loader()->GetTargetProgress() < target; ++i)
            Pause();
        return Loader()->GetTargetProgress() >= target;
    }
};

TEST(CScenePreloader, TheBarFollowsWhatIsLoadedAndTheTitleComesLast)
{
    LoaderStage s(1);
    ASSERT_NE(s.Loader(), nullptr);
    ASSERT_TRUE(s.WaitForTarget(0.1f));
    // The atlas is in, the sound list is held back.
    s.game.StepFor(1500);
    EXPECT_FLOAT_EQ(s.Loader()->GetShownProgress(), 0.1f);
    EXPECT_EQ(s.Percent(), L"10%");
    EXPECT_EQ(s.Top(), "scene_preloader");
    g_OpenSteps = 2;
    s.game.StepFor(1000);
    EXPECT_FLOAT_EQ(s.Loader()->GetShownProgress(), 0.1f);
    EXPECT_EQ(s.Top(), "scene_preloader");

    g_OpenSteps = 3;
    ASSERT_TRUE(s.WaitForTarget(1.0f));
    EXPECT_TRUE(s.game.Engine().m_SoundManager.IsLoaded());
    // At most one bar a second, never more than 100 %.
    DWORD filling = 0;
    while (s.Loader()->GetShownProgress() < 1.0f && filling < 2000)
    {
        s.game.Step(17);
        filling += 17;
        EXPECT_LE(std::stoi(s.Percent()), 100);
    }
    // 2 marks the fade to the title as started.
    EXPECT_EQ(s.Loader()->GetShownProgress(), 2.0f);
    EXPECT_GE(filling, 0.9f * 1000.0f - 17.0f);
    EXPECT_EQ(s.Percent(), L"100%");
    EXPECT_EQ(s.Top(), "scene_preloader");
    ASSERT_TRUE(s.game.StepUntil([&] { return s.Top() == "scene_title"; }, 1000));
    s.game.Step();
    EXPECT_EQ(s.Loader(), nullptr);
}

TEST(CScenePreloader, SoundsHaveThePlayersVolumesWhenTheListIsPublished)
{
    LoaderStage s(1);
    // The default profile is current while no player is chosen.
    QOR::CBasePlayer* player = s.game.Engine().m_PlayerManager.GetCurrentPlayer();
    player->m_SoundVolume = 50.0f;
    player->m_MusicVolume = 30.0f;
    g_OpenSteps = 3;
    ASSERT_TRUE(s.WaitForTarget(1.0f));
    QOR::CSoundManager& sounds = s.game.Engine().m_SoundManager;
    ASSERT_NE(sounds.GetSound("button_click"), nullptr);
    EXPECT_FLOAT_EQ(sounds.GetSound("button_click")->GetGroupVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sounds.GetSound("title_track")->GetGroupVolume(), 0.3f);
}

TEST(CScenePreloader, ARestartOfTheScenesStartsNoSecondLoader)
{
    LoaderStage s(1);
    QOR::CThread* loader = s.Loader()->GetLoader();
    ASSERT_NE(loader, nullptr);
    s.game.Host().KeyDown(VK_SHIFT);
    s.game.PressKey('R');
    s.game.Host().KeyUp(VK_SHIFT);
    s.game.Step();
    EXPECT_EQ(s.Loader()->GetLoader(), loader);
    EXPECT_EQ(s.game.Engine().m_Threads.size(), 1u);
    g_OpenSteps = 3;
    ASSERT_TRUE(s.game.StepUntil([&] { return s.Top() == "scene_title"; }, 3000));
}

TEST(CScenePreloader, MissingAtlasAndSoundListAreReportedAndTheTitleStillOpens)
{
    std::string printed = qortest::Printed(
        [&]
        {
            LoaderStage s(3,
                          [](GameHarness& game)
                          {
                              game.RemoveResource("atlases/quiltora_0.png");
                              game.RemoveResource("xml/sounds.xml");
                          });
            EXPECT_TRUE(s.game.StepUntil([&] { return s.Top() == "scene_title"; }, 3000));
        });
    EXPECT_NE(printed.find("quiltora_0.png"), std::string::npos) << printed;
    EXPECT_NE(printed.find("sounds.xml"), std::string::npos) << printed;
}

TEST(CScenePreloader, ClosingTheGameWhileLoadingWaitsForTheLoader)
{
    LoaderStage s(1);
    QOR::CThread* loader = s.Loader()->GetLoader();
    std::thread opener(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            g_OpenSteps = 3;
        });
    s.game.Engine().RunShutdown();
    opener.join();
    EXPECT_EQ(loader->GetExitCode(), 1);
    EXPECT_EQ(s.game.Engine().m_SoundManager.GetDevice(), nullptr);
}
} // namespace
