// Every screen of the shell opens from the real data without an error line;
// each one is saved as a screenshot under the build's "screenshots" folder.
#include "loading/CScenePreloader.h"
#include "title/CSceneTitle.h"

#include "support/GameHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace
{
using qortest::GameHarness;

// One entry of the table below. The name serves as the trace text and as the ending of the
// screenshot's file name, so it must be unique. The open function runs when the title scene is
// already on screen.
struct Shot
{
    const char* name;
    std::function<void(GameHarness&)> open;
};

// The player is created before the scene is shown, so the title opens with a player already
// present. The second of stepping lets the scene settle before a test opens anything on it.
void OpenTitle(GameHarness& game)
{
    game.Engine().m_PlayerManager.CreatePlayer(L"Annabelle");
    game.Engine().m_SceneManager.ShowScene("scene_title");
    game.StepFor(1000);
}

TEST(Screens, EveryShellScreenOpensWithoutAnErrorLine)
{
    // The "title" entry opens nothing, so it checks and saves the bare title scene.
    const Shot shots[] = {
        {"title", [](GameHarness&) {}},
        {"add_player", [](GameHarness&) { game::g_TitleScene->OpenAddPlayerWindow(""); }},
        {"players", [](GameHarness&) { game::g_TitleScene->OpenPlayersWindow(); }},
        {"game_mode", [](GameHarness&) { game::g_TitleScene->OpenChooseGameModeWindow(); }},
        {"exit_confirm", [](GameHarness&) { game::g_TitleScene->OpenExitConfirm(); }},
        {"options", [](GameHarness&) { game::g_TitleScene->OpenOptionsWindow(); }},
        {"extras", [](GameHarness&) { game::g_TitleScene->OpenExtraWindow(); }},
        {"trophy_list",
         [](GameHarness& game)
         {
             // The parameter is also called game, but a name before :: is looked up only among
             // namespaces and types, so game:: still means the namespace.
             game::g_TitleScene->OpenExtraWindow();
             // The extras window gets 300 ms to open before its button is clicked.
             game.StepFor(300);
             game.ClickObject("extraWindow/trophy_button");
         }},
        {"gallery",
         [](GameHarness& game)
         {
             game::g_TitleScene->OpenExtraWindow();
             game.StepFor(300);
             game.ClickObject("extraWindow/gallery_button");
         }},
        {"records",
         [](GameHarness& game)
         {
             game::g_TitleScene->OpenExtraWindow();
             game.StepFor(300);
             game.ClickObject("extraWindow/record_button");
         }},
    };
    for (const Shot& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        // A fresh harness for each entry, so a window opened by one cannot cover the next.
        GameHarness game;
        game.Start();
        OpenTitle(game);
        // Only what is printed while the screen opens and in the 400 ms after it is judged. Lines
        // from Start and OpenTitle fall outside the capture.
        std::string printed = qortest::Printed(
            [&]
            {
                shot.open(game);
                game.StepFor(400);
            });
        EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
        EXPECT_NE(game.SaveScreenshot(std::string("shell_") + shot.name), "");
    }
}
// The splash with the data's own picture, then the loading bar held half way.
TEST(Screens, SplashAndLoading)
{
    GameHarness game;
    std::ifstream picture(qortest::GeneratedDataRoot() + "../Branch/1.png", std::ios::binary);
    // This stops the test before an unopened stream could be copied as an empty picture.
    ASSERT_TRUE(picture);
    game.WriteResource("../Branch/1.png", std::string(std::istreambuf_iterator<char>(picture),
                                                      std::istreambuf_iterator<char>()));
    // The picture and the start scene are both set before Start, because Start is what brings up
    // the first scene.
    game.SetStartScene("scene_splash");
    game.Start();
    game.StepFor(1500);
    EXPECT_NE(game.SaveScreenshot("shell_splash"), "");
    // The preloader pointer may still be null while the splash is showing, so it is tested before
    // the progress is read. Stepping stops at the first frame with at least 0.45 shown, or gives
    // up after 6000 ms.
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            game::CScenePreloader* loader = game::g_PreloaderScene;
            return loader && loader->GetShownProgress() >= 0.45f;
        },
        6000));
    EXPECT_NE(game.SaveScreenshot("shell_loading"), "");
}
} // namespace
