// Feeds the level scene's loading a level list and a scene file (the input's
// first two parts, cut at NUL bytes): the scene is opened, level 1 is loaded
// as the map loads it (or, when the input has a third part, as a time-throw
// level), and a few turns are played, through the fade-in up to the start
// window.
#include "GameFuzz.h"
#include "quiltoras/CSceneQuiltoraGame.h"

#include <algorithm>
#include <cstdint>

namespace
{
void PlayLevel(qortest::GameFuzz& game, bool timeThrow)
{
    QOR::CSceneManager& scenes = game.Engine().m_SceneManager;
    scenes.ShowScene("scene_quiltora_game");
    auto* scene = dynamic_cast<quiltoras::CSceneQuiltoraGame*>(scenes.GetScene("scene_quiltora_game"));
    if (!scene)
        return;
    if (timeThrow)
    {
        scene->GetTimeThrowManager().m_CurrentLevel = 1;
        scene->DispatchEvent(QOR::Event("load_time_throw_level", 0), nullptr);
    }
    else
    {
        int level = 1;
        scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&level)), nullptr);
    }
    for (double dt : {0.05, 0.05, 5.0, 0.05})
        game.Step(dt);
    game.CloseScenes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    const std::vector<std::string> files = qortest::SplitInput(data, size, 3);
    game.Write("xml/quiltora_levels/balance.xml", files[0]);
    game.Write("xml/quiltora_levels/1/scene.xml", files[1]);
    const bool timeThrow = std::count(data, data + size, '\0') >= 2;
    PlayLevel(game, timeThrow);
    return 0;
}
