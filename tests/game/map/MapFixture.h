#pragma once
// What the map's tests share: a map laid out for a level count of the test's
// own (by the map generator, from the data's own recipe), a stand-in for the
// scenes the map hands over to, and the map scene itself.
#include "MapMaker.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/scene/CBaseScene.h"
#include "map/CSceneMap.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/GameHarness.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace maptest
{
// Records what reaches a scene: the levels "load_level" pointed to (read
// during the call, as the level scene does) and the senders' names.
class ProbeScene : public QOR::CBaseScene
{
public:
    explicit ProbeScene(const std::string& name) : CBaseScene(name) {}
    void Init() override { ++s_Inits; }
    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;

    static inline std::vector<int> s_Levels;
    static inline std::vector<std::string> s_Senders;
    static inline int s_Inits = 0;
    static void Reset();
};

inline void ProbeScene::Reset()
{
    s_Levels.clear();
    s_Senders.clear();
    s_Inits = 0;
}

inline void ProbeScene::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type != QOR::EVENT_NAMED || event.name != "load_level")
        return;
    s_Levels.push_back(*reinterpret_cast<const int*>(event.data));
    s_Senders.push_back(sender ? sender->GetName() : "");
}

// Before Start: the map's layout, clearing and video lists for `levels`
// levels, "levels_count", and a level list giving level n the picture id n;
// stripWidth 0 keeps the recipe's strip.
inline void UseMapOfLevels(qortest::GameHarness& game, int levels, int stripWidth = 0)
{
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/data/recipes/map.xml");
    std::stringstream text;
    text << in.rdbuf();
    datagen::MapRecipe recipe = datagen::ParseMapRecipe(text.str());
    if (stripWidth)
        recipe.width = stripWidth;

    pugi::xml_document config;
    config.load_file((qortest::GeneratedDataRoot() + "xml/config.xml").c_str());
    auto setting = [&](const char* id)
    { return config.child("config").find_child_by_attribute("element", "id", id).attribute("value"); };
    recipe.markerOffsetX = setting("map_marker_offset_x").as_float();
    recipe.markerOffsetY = setting("map_marker_offset_y").as_float();

    const datagen::MapFiles files = datagen::MakeMapFiles(recipe, levels);
    game.WriteResource("xml/screens/map/map.xml", files.layout);
    game.WriteResource("xml/screens/map/map_destroy_config.xml", files.destructions);
    game.WriteResource("xml/screens/map/map_video_config.xml", files.videos);
    game.SetConfig("levels_count", "int", std::to_string(levels));

    std::string balance = "<levels>\n";
    for (int level = 1; level <= levels; ++level)
        balance +=
            "  <level level_in_game=\"" + std::to_string(level) + "\" id=\"" + std::to_string(level) +
            "\" bg_color=\"blue\" material=\"paper\" patch_count=\"11\" is_rotate=\"0\" time=\"180\"/>\n";
    game.WriteResource("xml/quiltora_levels/balance.xml", balance + "</levels>\n");
}

// Before Start: probes stand in for the level scene and the title.
inline void UseProbeScenes(qortest::GameHarness& game)
{
    ProbeScene::Reset();
    game.Engine().m_SceneManager.RegisterScene<ProbeScene>("scene_quiltora_game");
    game.Engine().m_SceneManager.RegisterScene<ProbeScene>("scene_title");
}

inline game::CSceneMap* MapScene(qortest::GameHarness& game)
{
    return dynamic_cast<game::CSceneMap*>(game.Find("scene_map"));
}

// Opens the map as the first scene, one turn in (its fade-in takes no input).
inline game::CSceneMap* StartOnMap(qortest::GameHarness& game)
{
    game.SetStartScene("scene_map");
    game.Start();
    game.Step();
    return MapScene(game);
}

// After Start: a new current player with the stars given for levels 1, 2, ...
// each won as the level scene reports it (which saves the profile).
inline quiltoras::CQuiltorasPlayer& PlayerWithStars(qortest::GameHarness& game, const std::vector<int>& stars)
{
    QOR::CPlayerManager& players = game.Engine().m_PlayerManager;
    players.CreatePlayer(L"Ann");
    auto* player = dynamic_cast<quiltoras::CQuiltorasPlayer*>(players.GetCurrentPlayer());
    for (std::size_t i = 0; i < stars.size(); ++i)
    {
        quiltoras::CLevelResult result;
        result.m_Level = int(i) + 1;
        result.m_Stars = stars[i];
        result.m_Time = 100;
        player->SetLevelResult(result);
    }
    return *player;
}

// After Start: the map shown as the title or a level end shows it.
inline game::CSceneMap* OpenMap(qortest::GameHarness& game)
{
    game.Engine().m_SceneManager.ShowScene("scene_map");
    game.Step();
    return MapScene(game);
}

// The current player's saved profile file.
inline std::string SavedProfile(qortest::GameHarness& game)
{
    QOR::CPlayerManager& players = game.Engine().m_PlayerManager;
    const std::wstring wide = players.GetSlotFilePath(players.GetCurrentIndex());
    std::ifstream in(std::string(wide.begin(), wide.end()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool SavedAsCleared(qortest::GameHarness& game, int level)
{
    return SavedProfile(game).find("<destr level=\"" + std::to_string(level) + "\" state=\"true\"") !=
           std::string::npos;
}
} // namespace maptest
