// The screens before play: the splash, the loading bar, the title and every
// window it opens.
#include "Tour.h"

#include "QOR/player/CPlayerManager.h"
#include "loading/CScenePreloader.h"
#include "title/CSceneTitle.h"

#include <fstream>
#include <iterator>

namespace tour
{
namespace
{
using qortest::GameHarness;

// Most tests build several games in a row, since Begin throws the old one away. That gives each
// group of pictures a fresh title with no windows left open by the group before.
class TitleTour : public Tour
{
protected:
    // The title with a player of some progress, a window opened by its button.
    void TitleWith(const std::function<void()>& open, const std::string& window)
    {
        Begin();
        NewPlayer(L"Annabelle", 30);
        OpenTitle();
        // Whether the click found its button is not looked at here; a missed click shows up as a
        // failed wait for the window.
        open();
        ASSERT_TRUE(WaitShown(window)) << window;
        Game().StepFor(200);
    }
};

TEST_P(TitleTour, SplashLoadingAndTitle)
{
    // The callback runs before the game starts, so the picture is among the resources by the time
    // the splash scene loads.
    Begin("scene_splash",
          [](GameHarness& game)
          {
              std::ifstream picture(qortest::GeneratedDataRoot() + "../Branch/1.png", std::ios::binary);
              game.WriteResource("../Branch/1.png", std::string(std::istreambuf_iterator<char>(picture),
                                                                std::istreambuf_iterator<char>()));
          });
    Game().StepFor(1500);
    Shot("splash");
    // The pointer is null until the preloader scene exists. Stopping at 0.45 catches the bar
    // partly filled.
    ASSERT_TRUE(Game().StepUntil(
        [] { return game::g_PreloaderScene && game::g_PreloaderScene->GetShownProgress() >= 0.45f; }, 8000));
    Shot("loading");
    ASSERT_TRUE(Game().StepUntil(
        [&] { return Game().TopScene() && Game().TopScene()->GetName() == "scene_title"; }, 8000));
    Game().StepFor(1500);
    Shot("title_no_player");

    // A second game, this time with a profile, because the title is also wanted with a player on
    // it.
    Begin();
    NewPlayer(L"Annabelle");
    OpenTitle();
    Shot("title");
}

TEST_P(TitleTour, PlayerWindows)
{
    Begin();
    OpenTitle();
    ASSERT_TRUE(Click("play_btn"));
    ASSERT_TRUE(WaitShown("AddPlayerWindow"));
    Shot("add_player");
    Game().TypeText("Wilhelmina");
    Shot("add_player_typed");
    ASSERT_TRUE(Click("close"));
    Game().StepFor(400);

    Begin();
    // CreatePlayer makes the new player the current one, so Cleo is current when the title opens.
    for (const wchar_t* name : {L"Anna", L"Bartholomew", L"Cleo"})
        NewPlayer(name, 12);
    OpenTitle();
    ASSERT_TRUE(Click("change_player_btn"));
    ASSERT_TRUE(WaitShown("playersWindow"));
    Shot("players");
    ASSERT_TRUE(ClickIn("playersWindow", "delete"));
    ASSERT_TRUE(WaitShown("DeleteConfirm"));
    Game().StepFor(200);
    Shot("players_delete_question");
    // Refuses the deletion, so all three names are still there for the steps below.
    ASSERT_TRUE(Click("no"));
    Game().StepFor(400);
    ASSERT_TRUE(ClickIn("playersWindow", "edit"));
    ASSERT_TRUE(WaitShown("AddPlayerWindow"));
    Shot("players_rename");
    ASSERT_TRUE(ClickIn("AddPlayerWindow", "close"));
    Game().StepFor(400);
    ASSERT_TRUE(ClickIn("playersWindow", "add"));
    ASSERT_TRUE(WaitShown("AddPlayerWindow"));
    // Differs from the existing Anna only in case, so the picture shows whether names are compared
    // without regard to it.
    Game().TypeText("anna");
    ASSERT_TRUE(ClickIn("AddPlayerWindow", "create"));
    Game().StepFor(400);
    Shot("add_player_name_taken");
}

TEST_P(TitleTour, GameModeOptionsCreditsExit)
{
    // Opened by a direct call on the scene, while the other windows here are reached through their
    // buttons.
    TitleWith([] { game::g_TitleScene->OpenChooseGameModeWindow(); }, "chooseGameModeWindow");
    Shot("game_mode");

    TitleWith([&] { Click("option_btn"); }, "optionsWindow");
    Shot("options");
    ASSERT_TRUE(ClickIn("optionsWindow", "credits_btn"));
    ASSERT_TRUE(WaitShown("creditsWindow"));
    Shot("credits");

    TitleWith([&] { Click("exit_btn"); }, "ExitConfirm");
    Shot("exit_question");
}

TEST_P(TitleTour, ExtrasTrophiesRecordsGallery)
{
    TitleWith([&] { Click("extra_btn"); }, "extraWindow");
    Shot("extras");

    auto earnSome = [](quiltoras::CQuiltorasPlayer* player)
    {
        // Takes every third trophy, 0, 3, 6 and so on, so the list shows earned and missing ones
        // side by side.
        for (std::size_t i = 0; i < player->m_Trophies.size(); i += 3)
            player->m_Trophies[i]->m_Taken = true;
    };
    Begin();
    earnSome(NewPlayer(L"Annabelle", 30));
    OpenTitle();
    Click("extra_btn");
    ASSERT_TRUE(ClickIn("extraWindow", "trophy_button"));
    ASSERT_TRUE(WaitShown("trophyListWindow"));
    Game().StepFor(300);
    Shot("trophy_list");

    Begin();
    // The scores are deliberately out of order, with the highest last, so the order in the table
    // is not just the order of creation.
    const int scores[] = {12450, 980, 56120};
    const wchar_t* names[] = {L"Anna", L"Bartholomew", L"Cleo"};
    for (int i = 0; i < 3; ++i)
        NewPlayer(names[i], 10)->m_TimeThrowRecord = scores[i];
    // NewPlayer saves before it returns, which is before the record is set, so the current player
    // is saved once more.
    Game().Engine().m_PlayerManager.SaveCurrent();
    OpenTitle();
    Click("extra_btn");
    ASSERT_TRUE(ClickIn("extraWindow", "record_button"));
    ASSERT_TRUE(WaitShown("recordTableWindow"));
    Shot("record_table");

    // This player has no time throw record set, which gives the empty table.
    TitleWith([&] { Click("extra_btn"); }, "extraWindow");
    ASSERT_TRUE(ClickIn("extraWindow", "record_button"));
    ASSERT_TRUE(WaitShown("recordTableWindow"));
    Shot("record_table_empty");
}

TEST_P(TitleTour, Gallery)
{
    TitleWith([&] { Click("extra_btn"); }, "extraWindow");
    ASSERT_TRUE(ClickIn("extraWindow", "gallery_button"));
    ASSERT_TRUE(WaitShown("galleryWindow"));
    Game().StepFor(300);
    Shot("gallery");
    ASSERT_TRUE(Click("image_7"));
    Game().StepFor(600);
    Shot("gallery_picture");
    // Clicks the middle of the scene to leave the enlarged picture before the pages are turned.
    Game().ClickAt(Game().ToWindow(QOR::Vector(0.0f, 0.0f)));
    Game().StepFor(600);
    // The window opens on page 1, so five clicks lead to page 6.
    for (int page = 2; page <= 6; ++page)
    {
        ASSERT_TRUE(ClickIn("galleryWindow", "right"));
        Game().StepFor(800);
    }
    Shot("gallery_last_page");
}

TEST_P(TitleTour, DamagedProfileNotice)
{
    Begin();
    NewPlayer(L"Anna");
    NewPlayer(L"Bert");
    // Set by hand in the running game before the title opens, as the notice comes up with the
    // title.
    Game().Engine().m_PlayerManager.GetSlot(0)->m_Corrupted = true;
    OpenTitle();
    ASSERT_TRUE(WaitShown("Confirm"));
    Shot("title_profile_repaired");
}

INSTANTIATE_TEST_SUITE_P(Locales, TitleTour, testing::Values("en", "ru"), LocaleName);
} // namespace
} // namespace tour
