// Feeds the trophy file to a profile's descriptions, then earns what the
// results below earn and shows it as a player meets it: the trophy window for
// each queued trophy and the list of all trophies.
#include "GameFuzz.h"
#include "QOR/gui/CContainerObject.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTrophyWindow.h"
#include "title/CTrophyListWindow.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::GameFuzz& game = qortest::GameFuzz::Get();
    game.Write("xml/screens/quiltora/trophy.xml", std::string(reinterpret_cast<const char*>(data), size));
    auto* player = quiltoras::GetCurrentPlayer();
    if (!player)
        return 0;
    player->Reset();
    player->LoadDescriptions();
    // Some of everything a trophy can watch.
    for (int level = 1; level <= 3 && level <= player->m_LevelsCount; ++level)
    {
        quiltoras::CLevelResult result;
        result.m_Level = level;
        result.m_Stars = level;
        result.m_Time = 30;
        result.m_Hints = 1;
        result.m_Placed = 6;
        result.m_LongestRun = 6;
        result.m_LeftHand = level == 2;
        player->SetLevelResult(result);
    }
    QOR::CContainerObject* root = game.Engine().m_SceneManager.GetRoot();
    auto* owner = new QOR::CContainerObject("owner");
    root->AddChild(owner);
    for (int shown = 0; shown < 3 && quiltoras::ShowNextTrophy(owner, nullptr); ++shown)
        game.Step(0.05);
    auto* list = new game::CTrophyListWindow("TrophyList");
    list->Init();
    owner->AddChild(list);
    list->Show();
    for (double dt : {0.05, 2.0})
        game.Step(dt);
    game.CloseScenes();
    return 0;
}
