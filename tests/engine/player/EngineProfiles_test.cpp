#include "ProfileTestFolder.h"

#include "QOR/core/CGameEngine.h"

using namespace profiletest;

namespace
{
class EngineProfilesTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        m_Engine = new QOR::CGameEngine();
        QOR::g_Engine = m_Engine;
        m_Engine->RunStartUp();
        m_Engine->m_PlayerManager.CreatePlayerSlots<QOR::CBasePlayer>(8);
        m_Engine->m_PlayerManager.SetFolder("Company", "Product", "Publisher");
    }
    void TearDown() override
    {
        m_Engine->RunShutdown();
        delete m_Engine;
        ProfileFolderTest::TearDown();
    }

    QOR::CGameEngine* m_Engine = nullptr;
};
} // namespace

TEST_F(EngineProfilesTest, LoadedProfileSetsFullScreen)
{
    for (bool fullscreen : {true, false})
    {
        {
            auto manager = LoadManager();
            manager->CreatePlayer(L"Screen");
            manager->GetCurrentPlayer()->m_Fullscreen = fullscreen;
            manager->SaveCurrent();
        }
        // A small screen keeps full screen whatever is asked: compare with
        // what asking directly gives.
        m_Engine->SetFullscreen(fullscreen);
        bool expected = m_Engine->m_Fullscreen;
        m_Engine->m_Fullscreen = !expected;
        m_Engine->m_PlayerManager.LoadAll();
        EXPECT_EQ(m_Engine->m_Fullscreen, expected) << fullscreen;
        fs::remove_all(m_Folder);
    }
}

TEST_F(EngineProfilesTest, QuitSavesTheCurrentProfile)
{
    QOR::CPlayerManager& players = m_Engine->m_PlayerManager;
    players.LoadAll();
    players.CreatePlayer(L"Before");
    players.GetCurrentPlayer()->SetName(L"At quit");
    m_Engine->Quit();
    EXPECT_TRUE(m_Engine->m_Quit);
    EXPECT_EQ(LoadManager()->GetCurrentPlayer()->GetName(), L"At quit");
}
