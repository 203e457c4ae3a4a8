// The title: actions that need a player ask for one and then go on, only one
// way out ever runs, a repaired profile is reported once (every one of them),
// long names shrink, exit asks first.
#include "title/CSceneTitle.h"

#include "QOR/actions/CActionQueue.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/player/CPlayerManager.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "support/GameHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using qortest::GameHarness;

struct TitleStage
{
    GameHarness game;

    // The callback runs after the game has started, when the manager is ready, and before the
    // title is shown, because the title looks at the players as it opens. Without a callback there
    // is no player at all, which several tests need.
    explicit TitleStage(const std::function<void(QOR::CPlayerManager&)>& players = nullptr)
    {
        game.Start();
        if (players)
            players(game.Engine().m_PlayerManager);
        game.Engine().m_SceneManager.ShowScene("scene_title");
        game.StepFor(1000); // the opening fade
    }
    game::CSceneTitle* Title() { return game::g_TitleScene; }
    // Answers null when the title itself has been closed, so a test may ask after a way out has
    // been taken.
    QOR::CBaseObject* Child(const std::string& name) { return Title() ? Title()->GetChild(name) : nullptr; }
    // Buttons hang under two different holders; the first holder that has the name gets the click.
    // False means that neither has it, which the tests treat as a failure.
    bool Click(const std::string& button)
    {
        for (const char* holder : {"buttons_back/", "images_container/player_back/"})
            if (game.Find(std::string("scene_title/") + holder + button))
                return game.ClickObject(std::string("scene_title/") + holder + button);
        return false;
    }
    // The text is typed without naming a target, so the field has to hold the keyboard focus as
    // soon as the window opens. The lookup only confirms that the field exists.
    void CreateInWindow(const std::wstring& name)
    {
        auto* input = dynamic_cast<QOR::CBaseObject*>(game.Find("scene_title/AddPlayerWindow/input_text"));
        ASSERT_NE(input, nullptr);
        game.TypeText(QOR::WideToUtf8(name));
        ASSERT_TRUE(game.ClickObject("scene_title/AddPlayerWindow/create"));
        game.StepFor(300);
    }
    quiltoras::CQuiltorasPlayer* Player() { return quiltoras::GetCurrentPlayer(); }
};

// Has the signature of the stage's callback, so it can be handed over by name. Anna has made no
// choices yet: her first play still has to ask for the game mode.
void OnePlayer(QOR::CPlayerManager& players)
{
    players.CreatePlayer(L"Anna");
}

TEST(CSceneTitle, WithoutAPlayerAnActionAsksForOneAndThenGoesOn)
{
    // Each button comes with its own test of having gone on, since one opens a cut-scene, one a
    // window and one leaves the title altogether.
    struct Case
    {
        const char* button;
        std::function<bool(TitleStage&)> wentOn;
    };
    const Case cases[] = {
        {"play_btn", [](TitleStage& s) { return s.Child("start") != nullptr; }}, // the opening cut-scene
        {"option_btn", [](TitleStage& s) { return s.Child("optionsWindow") != nullptr; }},
        // The title fades out and closes for a time throw in the level scene.
        {"time_throw_btn",
         [](TitleStage& s) {
             // The order matters: the level scene is examined only once the title is gone, and its
             // pointer is tested before it is used.
             return s.Title() == nullptr && quiltoras::g_LevelScene && quiltoras::g_LevelScene->IsTimeThrow();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // A new game for each case, so a player created for one button is not there for the next.
        TitleStage s;
        ASSERT_TRUE(s.Click(c.button));
        s.game.StepFor(300);
        ASSERT_NE(s.Child("AddPlayerWindow"), nullptr);
        s.CreateInWindow(L"Bob");
        // Long enough for the name window to close and for the title's fade, after which the time
        // throw has already replaced the scene.
        s.game.StepFor(600);
        EXPECT_TRUE(c.wentOn(s));
        EXPECT_EQ(s.game.Engine().m_PlayerManager.GetCurrentPlayer()->GetName(), L"Bob");
    }
    // Closed without a player: nothing goes on.
    TitleStage s;
    ASSERT_TRUE(s.Click("play_btn"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_title/AddPlayerWindow/close"));
    s.game.StepFor(600);
    // Closing the window must drop the postponed action as well, or the title would stay busy and
    // refuse further clicks.
    EXPECT_FALSE(s.Title()->IsBusy());
    EXPECT_EQ(s.Child("start"), nullptr);
}

TEST(CSceneTitle, OnlyOneWayOutRuns)
{
    // Clicks during the opening fade are not taken.
    {
        // Built by hand because TitleStage waits for the opening fade to end, and this case needs
        // a click at 200 ms, inside it.
        GameHarness game;
        game.Start();
        OnePlayer(game.Engine().m_PlayerManager);
        game.Engine().m_SceneManager.ShowScene("scene_title");
        game.StepFor(200);
        // The result is left unchecked, as the click is expected to have no effect.
        game.ClickObject("scene_title/buttons_back/play_btn");
        game.StepFor(1000);
        // Anna has not chosen a game mode, so a play click that was taken would have opened this
        // window within the second that follows.
        EXPECT_EQ(game::g_TitleScene->GetChild("chooseGameModeWindow"), nullptr);
    }
    // A double click on play, then a time throw asked meanwhile: one fade, one way.
    TitleStage s(OnePlayer);
    // With the mode chosen and this cinematic flag false, play goes straight to the cut-scene, and
    // no window comes between the two clicks.
    s.Player()->m_IsChooseGameMode = true;
    s.Player()->m_ShowStartCinematic = false;
    ASSERT_TRUE(s.Click("play_btn"));
    ASSERT_TRUE(s.Click("play_btn"));
    s.Title()->DispatchEvent(QOR::Event("start_time_throw", 0), nullptr);
    // Each way out runs as an action queue under the title, so counting the queues counts the ways
    // out: a second click or the time throw would make it 2 or 3.
    int queues = 0;
    for (QOR::CBaseObject* child : s.Title()->GetChildren())
        queues += dynamic_cast<QOR::CActionQueue*>(child) != nullptr;
    EXPECT_EQ(queues, 1);
    s.game.StepFor(600);
    ASSERT_NE(s.Title(), nullptr); // no time throw took it away
    // Counted instead of looked up by name, since a lookup would not reveal that a second
    // cut-scene had been added.
    int cutScenes = 0;
    for (QOR::CBaseObject* child : s.Title()->GetChildren())
        cutScenes += child->GetName() == "start";
    EXPECT_EQ(cutScenes, 1);
}

TEST(CSceneTitle, EveryRepairedProfileIsReportedOnce)
{
    // Slots 0 and 2 repaired, slot 1 empty: both are told, and only once.
    auto damaged = [](QOR::CPlayerManager& players)
    {
        players.CreatePlayer(L"Anna");
        players.CreatePlayer(L"Bert");
        players.CreatePlayer(L"Cleo");
        // Emptied after all three were created, which leaves a gap at slot 1 while Cleo stays in
        // slot 2. A search that stopped at the first empty slot would miss her.
        players.GetSlot(1)->m_Created = false;
        players.GetSlot(0)->m_Corrupted = true;
        players.GetSlot(2)->m_Corrupted = true;
    };
    TitleStage s(damaged);
    std::vector<std::wstring> texts;
    // Both messages carry the same name, so the children are walked through; their order is that
    // of the slots, Anna before Cleo.
    for (QOR::CBaseObject* child : s.Title()->GetChildren())
        if (child->GetName() == "Confirm")
            texts.push_back(dynamic_cast<QOR::CLabelObject*>(child->GetChild("text"))->GetText());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(L"Anna"), std::wstring::npos);
    EXPECT_NE(texts[1].find(L"Cleo"), std::wstring::npos);

    QOR::CSceneManager& scenes = s.game.Engine().m_SceneManager;
    // The step between closing and showing lets the old scene be deleted, so a new title is built
    // and has to decide afresh whether anything needs reporting.
    scenes.CloseScene("scene_title");
    s.game.Step();
    scenes.ShowScene("scene_title");
    s.game.StepFor(1000);
    for (QOR::CBaseObject* child : s.Title()->GetChildren())
        EXPECT_NE(child->GetName(), "Confirm");
}

TEST(CSceneTitle, LongNamesAreShownSmaller)
{
    struct Case
    {
        const wchar_t* name;
        bool reduced;
    };
    TitleStage s(OnePlayer);
    auto* label = dynamic_cast<QOR::CLabelObject*>(
        s.game.Find("scene_title/images_container/player_back/player_name_label"));
    ASSERT_NE(label, nullptr);
    // Taken while the label shows Anna, whose four letters are well under the limit, so it is the
    // unreduced scale.
    const float normal = label->GetScale().x;
    // The two names stand on either side of the limit: eight letters keep the normal scale, nine
    // lose 0.2.
    for (const Case& c : {Case{L"Annabell", false}, Case{L"Annabelle", true}})
    {
        s.Title()->SetPlayerName(c.name);
        EXPECT_FLOAT_EQ(label->GetScale().x, c.reduced ? normal - 0.2f : normal) << QOR::WideToUtf8(c.name);
        EXPECT_TRUE(label->IsVisible());
    }
}

TEST(CSceneTitle, ExitAsksFirst)
{
    TitleStage s(OnePlayer);
    ASSERT_TRUE(s.Click("exit_btn"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_title/ExitConfirm/no"));
    s.game.StepFor(300);
    EXPECT_FALSE(s.game.Engine().m_Quit);
    // The question has to be gone before exit is clicked again, so that the second "yes" belongs
    // to a new one.
    EXPECT_EQ(s.Child("ExitConfirm"), nullptr);
    ASSERT_TRUE(s.Click("exit_btn"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_title/ExitConfirm/yes"));
    // Checked without another step, so the quit flag must be set by the click itself.
    EXPECT_TRUE(s.game.Engine().m_Quit);
}

TEST(CSceneTitle, ThePlayersFirstPlayAsksTheGameModeOnceAndSavesIt)
{
    TitleStage s(OnePlayer);
    ASSERT_TRUE(s.Click("play_btn"));
    s.game.StepFor(300);
    ASSERT_NE(s.Child("chooseGameModeWindow"), nullptr);
    ASSERT_TRUE(s.game.ClickObject("scene_title/chooseGameModeWindow/relaxed_btn"));
    {
        // Read back before any time passes: the choice has to be saved by the click, not when the
        // window closes.
        std::unique_ptr<QOR::CPlayerManager> saved = s.game.SavedProfiles();
        auto* player = dynamic_cast<quiltoras::CQuiltorasPlayer*>(saved->GetSlot(0));
        EXPECT_TRUE(player->m_WithoutTime);
        EXPECT_TRUE(player->m_IsChooseGameMode);
    }
    EXPECT_FALSE(s.Title()->IsBusy()); // the map only after the window has closed
    s.game.StepFor(300);
    EXPECT_TRUE(s.Title()->IsBusy());
}

TEST(CSceneTitle, ExtrasWithoutAPlayerShowDescribedTrophies)
{
    TitleStage s;
    ASSERT_TRUE(s.Click("extra_btn"));
    s.game.StepFor(300);
    std::string printed = qortest::Printed(
        [&]
        {
            ASSERT_TRUE(s.game.ClickObject("scene_title/extraWindow/trophy_button"));
            s.game.StepFor(300);
        });
    EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
    // No profile was created, yet a current player is still given, with its list of trophies
    // filled and described; the trophy window reads from it.
    quiltoras::CQuiltorasPlayer* player = s.Player();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->m_Trophies.empty());
    EXPECT_FALSE(player->m_Trophies[0]->m_NameKey.empty());
}
} // namespace
