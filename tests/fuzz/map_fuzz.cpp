// Feeds the map scene its layout (with the level markers), its clearing list
// and its clearing videos (the input's three parts, cut at NUL bytes). The
// profile has finished the first thirteen levels with every clearing still
// to play, so that opening the map plays the clearings the files allow.
#include "GameFuzz.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/TheoraFixture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    static const bool clip = []
    {
        qortest::TheoraClipSpec spec;
        spec.frames = 15;
        const std::vector<unsigned char> bytes = qortest::EncodeTheoraClip(spec);
        qortest::GameFuzz::Get().Write("video/map_clear_1.ogv", std::string(bytes.begin(), bytes.end()));
        return true;
    }();
    (void)clip;
    const std::vector<std::string> files = qortest::SplitInput(data, size, 3);
    game.Write("xml/screens/map/map.xml", files[0]);
    game.Write("xml/screens/map/map_destroy_config.xml", files[1]);
    game.Write("xml/screens/map/map_video_config.xml", files[2]);

    quiltoras::CQuiltorasPlayer* player = quiltoras::GetCurrentPlayer();
    if (!player)
        return 0;
    // Reset marks every clearing of the list as still to play.
    player->Reset();
    for (int level = 1; level <= 13 && level <= player->m_LevelsCount; ++level)
        player->m_LevelResults[std::size_t(level)].m_Stars = 1 + level % 3;

    game.Engine().m_SceneManager.ShowScene("scene_map");
    for (int i = 0; i < 30; ++i)
        game.Step(i % 2 ? 1.0 : 0.04);
    game.CloseScenes();
    return 0;
}
