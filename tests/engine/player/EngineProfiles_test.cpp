/*
 * Checks how a running engine and its player manager act on each other: loaded profiles set the
 * screen mode and cursor, Quit writes the current profile, and the configuration picks the folder
 * and the default player. The fixture starts an engine for each test, while separate managers from
 * LoadManager write or read the same folder, so results pass between the two through the disk.
 */
#include "ProfileTestFolder.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCursorObject.h"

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
        // These names must lead to m_Folder, where LoadManager keeps its files, or the engine
        // would find none of the profiles the tests write.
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
            // The inner block ends this manager before the engine loads, leaving the files as the
            // only link between them.
            auto manager = LoadManager();
            manager->CreatePlayer(L"Screen");
            manager->GetCurrentPlayer()->m_Fullscreen = fullscreen;
            manager->SaveCurrent();
        }
        // A small screen keeps full screen whatever is asked: compare with
        // what asking directly gives.
        m_Engine->SetFullscreen(fullscreen);
        bool expected = m_Engine->m_Fullscreen;
        // Starting from the opposite value proves that LoadAll sets the flag: if false is
        // expected, it stands at true until the load changes it.
        m_Engine->m_Fullscreen = !expected;
        m_Engine->m_PlayerManager.LoadAll();
        EXPECT_EQ(m_Engine->m_Fullscreen, expected) << fullscreen;
        fs::remove_all(m_Folder);
    }
}

TEST_F(EngineProfilesTest, LoadedProfileChoosesTheCursor)
{
    for (bool custom : {true, false})
    {
        {
            auto manager = LoadManager();
            manager->CreatePlayer(L"Cursor");
            manager->GetCurrentPlayer()->m_CustomCursor = custom;
            manager->SaveCurrent();
        }
        m_Engine->m_Cursor->SetVisible(!custom);
        m_Engine->m_PlayerManager.LoadAll();
        EXPECT_EQ(m_Engine->m_Cursor->IsVisible(), custom);
        fs::remove_all(m_Folder);
    }
}

TEST_F(EngineProfilesTest, QuitSavesTheCurrentProfile)
{
    QOR::CPlayerManager& players = m_Engine->m_PlayerManager;
    players.LoadAll();
    players.CreatePlayer(L"Before");
    // No explicit save follows the new name, so the fresh manager below finds it only if Quit
    // wrote the profile.
    players.GetCurrentPlayer()->SetName(L"At quit");
    m_Engine->Quit();
    EXPECT_TRUE(m_Engine->m_Quit);
    EXPECT_EQ(LoadManager()->GetCurrentPlayer()->GetName(), L"At quit");
}

TEST_F(EngineProfilesTest, ConfigurationNamesTheFolderAndDecidesTheDefaultPlayer)
{
    for (bool useDefault : {false, true})
    {
        fs::path resources = m_AppData / "Resources";
        fs::create_directories(resources / "xml");
        // One file per case: the resource cache keeps what it read.
        std::string config = useDefault ? "xml/config_default.xml" : "xml/config_none.xml";
        WriteBytes(resources / config,
                   std::string("<config>"
                               "<element id=\"company_name\" type=\"string\" value=\"Maker\"/>"
                               "<element id=\"product_name\" type=\"string\" value=\"Game\"/>"
                               "<element id=\"use_default_player\" type=\"bool\" value=\"") +
                       (useDefault ? "true" : "false") + "\"/></config>");
        // The config path is relative to this root, so the root has to be set before the config is
        // read.
        m_Engine->m_FileSystem->SetRootFolder(resources.wstring() + L"/");
        m_Engine->m_Config.Load(config);
        m_Engine->Load();
        fs::path folder = m_AppData / "Maker" / "Game";
        EXPECT_EQ(m_Engine->m_PlayerManager.GetFolder(), folder.wstring() + L"/");
        // Without a default player no slot is current (-1) and no file appears; with one, slot 0
        // is current and player_0.dat exists after Load.
        EXPECT_EQ(m_Engine->m_PlayerManager.GetCurrentIndex(), useDefault ? 0 : -1);
        EXPECT_EQ(fs::exists(folder / "player_0.dat"), useDefault);
        fs::remove_all(folder);
    }
}

namespace
{
struct DescribedPlayer : QOR::CBasePlayer
{
    void LoadDescriptions() override { ++descriptions; }
    int descriptions = 0;
};
} // namespace

TEST_F(EngineProfilesTest, LoadDescribesEverySlotAndTheDefaultProfileOnce)
{
    auto& players = m_Engine->m_PlayerManager;
    // Takes the place of the fixture's eight slots, since the casts below need every slot and the
    // default player to be of the counting type.
    players.CreatePlayerSlots<DescribedPlayer>(3);
    m_Engine->Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<DescribedPlayer*>(players.GetSlot(i))->descriptions, 1) << i;
    EXPECT_EQ(static_cast<DescribedPlayer*>(players.GetDefaultPlayer())->descriptions, 1);
}
