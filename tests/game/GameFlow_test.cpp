// The whole game as a player meets it, from the game's own first scene and
// with posted input only: splash, loading, the title, a new player, the
// opening cut-scene skipped, the map, back to the title, the options, exit;
// then what the profile files hold.
#include "map/CSceneMap.h"
#include "title/CSceneTitle.h"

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

    // The map, then back to the title.
    auto* map = dynamic_cast<game::CSceneMap*>(game.TopScene());
    ASSERT_NE(map, nullptr);
    game.StepFor(1500);
    ASSERT_FALSE(map->IsBusy());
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
    EXPECT_FALSE(saved->GetSlot(1)->m_Created);
}
} // namespace
