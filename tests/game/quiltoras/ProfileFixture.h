#pragma once
// An engine over a small data folder for profile and trophy tests: four
// levels, the trophies the test writes, a map clearing list of levels 2 and 4,
// and a save folder under the harness's application data.
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qortest
{
struct TrophySpec
{
    std::string type;
    int value;
};

class ProfileFixture : public ::testing::Test
{
protected:
    // Writes the data and starts the engine's Init with trophy_count set to
    // the number of trophies given (or to count when it is not negative).
    void Prepare(const std::vector<TrophySpec>& trophies, int count = -1)
    {
        std::string config = "<config>"
                             "<element id=\"levels_count\" type=\"int\" value=\"4\"/>"
                             "<element id=\"trophy_count\" type=\"int\" value=\"" +
                             std::to_string(count < 0 ? int(trophies.size()) : count) + "\"/></config>";
        harness.WriteResource("xml/config.xml", config);
        std::string file = "<trophies close_image=\"images/trophy/closed.png\">";
        for (std::size_t i = 0; i < trophies.size(); ++i)
            file += "<object type=\"" + trophies[i].type + "\" value=\"" + std::to_string(trophies[i].value) +
                    "\" name=\"trophy_name_" + std::to_string(i) +
                    "\" description=\"d\" image=\"images/trophy/" + std::to_string(i) + ".png\"/>";
        harness.WriteResource("xml/screens/quiltora/trophy.xml", file + "</trophies>");
        harness.WriteResource("xml/screens/map/map_destroy_config.xml",
                              "<map><object level=\"2\"/><object level=\"4\"/></map>");
        harness.Engine().m_ConfigPath = "xml/config.xml";
        ASSERT_TRUE(harness.Init());
        std::filesystem::create_directories(harness.AppDataDir() + "/saves");
        Setup(harness.Engine().m_PlayerManager);
    }

    // The game's profiles over the harness's save folder, loaded and described.
    void Setup(QOR::CPlayerManager& manager)
    {
        manager.CreatePlayerSlots<quiltoras::CQuiltorasPlayer>(8);
        manager.SetFolderPath(QOR::Utf8ToWide(harness.AppDataDir() + "/saves"));
        manager.LoadAll();
        for (int i = 0; i < manager.GetSlotCount(); ++i)
            manager.GetSlot(i)->LoadDescriptions();
        manager.GetDefaultPlayer()->LoadDescriptions();
    }

    // The engine's profiles; SetLevelResult saves through these.
    QOR::CPlayerManager& Players() { return harness.Engine().m_PlayerManager; }
    // A second manager reading what the first one saved.
    std::unique_ptr<QOR::CPlayerManager> Reload()
    {
        auto manager = std::make_unique<QOR::CPlayerManager>();
        Setup(*manager);
        return manager;
    }
    // A new current player in the engine's profiles.
    quiltoras::CQuiltorasPlayer& NewPlayer(const std::wstring& name = L"Ann")
    {
        int slot = Players().CreatePlayer(name);
        EXPECT_GE(slot, 0);
        return Game(Players().GetCurrentPlayer());
    }

    std::string ReadSave(int slot)
    {
        std::ifstream in(harness.AppDataDir() + "/saves/player_" + std::to_string(slot) + ".dat",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static quiltoras::CQuiltorasPlayer& Game(QOR::CBasePlayer* player)
    {
        return *static_cast<quiltoras::CQuiltorasPlayer*>(player);
    }

    EngineHarness harness;
};
} // namespace qortest
