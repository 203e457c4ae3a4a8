// The whole game as a player meets it, from the game's own first scene and
// with posted input only: splash, loading, the title, a new player, the
// opening cut-scene skipped, the map, the first level played to its end, the
// map clearing its scenery, back to the title, the options, exit; then what
// the profile files hold.
#include "map/CSceneMap.h"
#include "title/CSceneTitle.h"

#include "QOR/gui/CWindowObject.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"

#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/player/CPlayerManager.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;

std::string Top(GameHarness& game)
{
    return game.TopScene() ? game.TopScene()->GetName() : "";
}

bool Shown(GameHarness& game, const std::string& name)
{
    auto* window = dynamic_cast<QOR::CWindowObject*>(game.FindAnywhere(name));
    return window && window->GetState() == QOR::CWindowObject::STATE_SHOWN;
}

bool ClickAnywhere(GameHarness& game, const std::string& name)
{
    QOR::CBaseObject* object = game.FindAnywhere(name);
    if (!object)
        return false;
    game.ClickAt(game.CentreOf(object));
    return true;
}

// The level as a player finishes it: each patch from the tape's first slot
// dragged to its place, then every trophy window answered up to the end window.
void PlayLevelToItsEndWindow(GameHarness& game)
{
    quiltoras::CSceneQuiltoraGame* level = quiltoras::g_LevelScene;
    ASSERT_NE(level, nullptr);
    for (int guard = 0; guard < 60 && level->GetTape()->GetUsedSlots() > 0; ++guard)
    {
        const int id = level->GetTape()->GetSlotPatch(0);
        const POINT from = game.CentreOf(level->GetTape()->GetSlotObject(0));
        const POINT to = game.ToWindow(level->GetWorkspaceOrigin() + level->GetPatch(id)->GetPlacePosition());
        // A move that leaves a hovered object is taken by it: come over first.
        game.Host().MouseMove(from.x + 3, from.y + 3);
        game.Step();
        game.Drag(from, to, 10);
        game.StepFor(400, 40);
    }
    for (DWORD waited = 0; waited < 20000 && !Shown(game, "EndLevelWindow"); waited += 40)
    {
        if (Shown(game, "TrophyWindow"))
            ClickAnywhere(game, "ok_button");
        else
            game.Step(40);
    }
    ASSERT_TRUE(Shown(game, "EndLevelWindow"));
}

TEST(GameFlow, FromTheFirstSceneToExitWithPostedInputOnly)
{
    GameHarness game;
    game.SetStartScene("scene_splash");
    game.Start();

    // No splash picture: straight to loading, whose bar fills to 100 %.
    ASSERT_EQ(Top(game), "scene_preloader");
    std::wstring lastPercent;
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            if (auto* label = dynamic_cast<QOR::CLabelObject*>(game.Find("scene_preloader/percent_label")))
                lastPercent = label->GetText();
            return Top(game) == "scene_title";
        },
        5000));
    EXPECT_EQ(lastPercent, L"100%");
    ASSERT_TRUE(game.StepUntil([&] { return game::g_TitleScene && !game::g_TitleScene->IsBusy(); }, 2000));

    // Play without a player: a name is asked for first.
    ASSERT_TRUE(game.ClickObject("scene_title/buttons_back/play_btn"));
    game.StepFor(300);
    ASSERT_NE(game.Find("scene_title/AddPlayerWindow"), nullptr);
    game.TypeText("Anna");
    ASSERT_TRUE(game.ClickObject("scene_title/AddPlayerWindow/create"));

    // The opening cut-scene, skipped after its question.
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Find("scene_title/start/Container/skip") != nullptr; }, 2000));
    game.StepFor(600);
    ASSERT_TRUE(game.ClickObject("scene_title/start/Container/skip"));
    game.StepFor(300);
    ASSERT_TRUE(game.ClickObject("scene_title/start/skip/yes"));
    ASSERT_TRUE(game.StepUntil([&] { return Top(game) == "scene_map"; }, 3000));

    // The map's first open level, its tutorial cancelled, played to its end.
    auto* map = dynamic_cast<game::CSceneMap*>(game.TopScene());
    ASSERT_NE(map, nullptr);
    game.StepFor(1500);
    ASSERT_FALSE(map->IsBusy());
    ASSERT_TRUE(game.ClickObject("scene_map/play_btn"));
    ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "StartLevelWindow"); }, 4000));
    ASSERT_TRUE(game.ClickObject("scene_quiltora_game/StartLevelWindow/ok_button"));
    ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "TutorialWindow"); }, 2000));
    ASSERT_TRUE(ClickAnywhere(game, "cancel_btn"));
    ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "CancelTutorialConfirm"); }, 1000));
    ASSERT_TRUE(game.ClickObject("scene_quiltora_game/CancelTutorialConfirm/yes"));
    ASSERT_TRUE(game.StepUntil(
        [&] { return quiltoras::g_LevelScene->GetState() == quiltoras::SCENE_PLAYING; }, 2000));
    PlayLevelToItsEndWindow(game);

    // Back to the map, which clears the scenery of the finished level.
    ASSERT_TRUE(game.ClickObject("scene_quiltora_game/EndLevelWindow/menu_button"));
    ASSERT_TRUE(game.StepUntil([&] { return Top(game) == "scene_map"; }, 4000));
    map = dynamic_cast<game::CSceneMap*>(game.TopScene());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return !map->IsBusy(); }, 15000));
    game.StepFor(1500);
    ASSERT_TRUE(game.ClickObject("scene_map/title_btn"));
    ASSERT_TRUE(game.StepUntil([&] { return Top(game) == "scene_title"; }, 3000));
    ASSERT_TRUE(game.StepUntil([&] { return game::g_TitleScene && !game::g_TitleScene->IsBusy(); }, 2000));

    // Options: the music at a fifth of the track.
    ASSERT_TRUE(game.ClickObject("scene_title/buttons_back/option_btn"));
    game.StepFor(300);
    auto* music = dynamic_cast<QOR::CSliderObject*>(game.Find("scene_title/optionsWindow/slider_music"));
    ASSERT_NE(music, nullptr);
    const QOR::Vector at = music->GetWorldTransform().position;
    game.Drag(game.CentreOf(music->GetKnob()),
              game.ToWindow(QOR::Vector(at.x - music->GetSize().x * 0.3f, at.y)));
    ASSERT_TRUE(game.ClickObject("scene_title/optionsWindow/close_btn"));
    game.StepFor(300);

    // Exit, after its question.
    ASSERT_TRUE(game.ClickObject("scene_title/buttons_back/exit_btn"));
    game.StepFor(300);
    ASSERT_TRUE(game.ClickObject("scene_title/ExitConfirm/yes"));
    EXPECT_TRUE(game.Engine().m_Quit);

    std::unique_ptr<QOR::CPlayerManager> saved = game.SavedProfiles();
    EXPECT_EQ(saved->GetCurrentIndex(), 0);
    auto* anna = dynamic_cast<quiltoras::CQuiltorasPlayer*>(saved->GetSlot(0));
    ASSERT_NE(anna, nullptr);
    EXPECT_TRUE(anna->m_Created);
    EXPECT_EQ(anna->GetName(), L"Anna");
    EXPECT_TRUE(anna->m_ShowStartCinematic);
    EXPECT_NEAR(anna->m_MusicVolume, 20.0f, 1.0f);
    EXPECT_GT(anna->m_LevelResults[1].m_Stars, 0);
    EXPECT_GT(anna->m_LevelResults[1].m_Time, 0);
    EXPECT_EQ(anna->GetFirstOpenLevel(), 2);
    EXPECT_TRUE(anna->m_Destructions[1]);
    EXPECT_FALSE(saved->GetSlot(1)->m_Created);
}
} // namespace
