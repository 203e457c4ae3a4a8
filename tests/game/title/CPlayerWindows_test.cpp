// The player windows: names are accepted or refused as players expect, the
// players window keeps to eight profiles and at least one, and choosing a
// player applies all of its settings while empty rows take no clicks.
#include "title/CPlayersWindow.h"
#include "title/CSceneTitle.h"

#include "QOR/core/StringUtils.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/CInputTextObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/player/CPlayerManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using qortest::GameHarness;

struct PlayersStage
{
    GameHarness game;

    // Players are created before the title is shown, so it opens with them in place. The last one
    // created is the current one: with Anna and Bob that is Bob, at index 1. The second of play
    // afterwards lets the title finish opening before anything is clicked.
    explicit PlayersStage(const std::vector<std::wstring>& names)
    {
        game.Start();
        for (const std::wstring& name : names)
            Players().CreatePlayer(name);
        game.Engine().m_SceneManager.ShowScene("scene_title");
        game.StepFor(1000);
    }
    QOR::CPlayerManager& Players() { return game.Engine().m_PlayerManager; }
    QOR::CBaseObject* Find(const std::string& path) { return game.Find("scene_title/" + path); }
    void OpenPlayers()
    {
        game::g_TitleScene->OpenPlayersWindow();
        game.StepFor(300);
    }
    // Reads the profiles back from what was saved, not from the running manager, so a change that
    // was made but never saved does not appear. Slots without a player are skipped and the names
    // keep the order of the slots.
    std::vector<std::wstring> SavedNames()
    {
        std::unique_ptr<QOR::CPlayerManager> saved = game.SavedProfiles();
        std::vector<std::wstring> names;
        for (int i = 0; i < saved->GetSlotCount(); ++i)
            if (saved->GetSlot(i)->m_Created)
                names.push_back(saved->GetSlot(i)->GetName());
        return names;
    }
};

TEST(CAddPlayerWindow, NamesAreAcceptedOrRefused)
{
    // The existing players are created in order, so a rename concerns the last of them. The saved
    // list is what must be on disk afterwards, also when the name was refused.
    struct Case
    {
        std::vector<std::wstring> existing;
        bool rename;
        std::wstring typed;
        const char* refusal; // the message box, or null when accepted
        std::vector<std::wstring> saved;
    };
    // Names are compared without regard to case, in Cyrillic as well as in Latin letters. A rename
    // leaves the player's own name out of the comparison: Anna alone may become ANNA, but Bob may
    // not become anna while Anna exists.
    const Case cases[] = {
        {{}, false, L"", "EmptyMessage", {}},
        {{L"Anna"}, false, L"anna", "DuplicateMessage", {L"Anna"}},
        {{L"Иван"}, false, L"иван", "DuplicateMessage", {L"Иван"}},
        {{L"Anna"}, true, L"ANNA", nullptr, {L"ANNA"}},
        {{L"Anna", L"Bob"}, true, L"anna", "DuplicateMessage", {L"Anna", L"Bob"}}, // Bob is current
        {{L"Anna", L"Bob"}, false, L"Cleo", nullptr, {L"Anna", L"Bob", L"Cleo"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(QOR::WideToUtf8(c.typed));
        PlayersStage s(c.existing);
        std::string window = "AddPlayerWindow";
        // The same window has two parents: a rename opens it inside the players window, a new
        // player directly in the title. All later lookups are built from this path.
        if (c.rename)
        {
            s.OpenPlayers();
            ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/edit"));
            window = "playersWindow/AddPlayerWindow";
        }
        else
            game::g_TitleScene->OpenAddPlayerWindow("");
        s.game.StepFor(300);
        auto* input = dynamic_cast<QOR::CInputTextObject*>(s.Find(window + "/input_text"));
        ASSERT_NE(input, nullptr);
        // A rename says so, not "New player".
        auto* title = dynamic_cast<QOR::CLabelObject*>(s.Find(window + "/add_title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText(), c.rename ? L"Rename player" : L"New player");
        // The text is set directly, which lets the cases use an empty name and Cyrillic letters
        // without depending on the keyboard.
        input->SetText(c.typed);
        ASSERT_TRUE(s.game.ClickObject("scene_title/" + window + "/create"));
        s.game.StepFor(300);
        // A refusal puts its message inside the name window, which therefore stays open; an
        // accepted name closes the window, and it must be gone after the wait.
        if (c.refusal)
            EXPECT_NE(s.Find(window + "/" + c.refusal), nullptr);
        else
            EXPECT_EQ(s.Find(window), nullptr);
        // A rename is saved at once, a refusal changes nothing.
        EXPECT_EQ(s.SavedNames(), c.saved);
    }
}

TEST(CPlayersWindow, KeepsToEightProfilesAndAtLeastOne)
{
    {
        // Eight players fill all the profiles allowed, so one more must be refused.
        PlayersStage s({L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"});
        s.OpenPlayers();
        EXPECT_TRUE(s.Find("playersWindow/hud_container/add")->IsDisabled());
        // The button is disabled but still answers a click: the player is told about the limit and
        // no name window opens.
        ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/hud_container/add"));
        s.game.StepFor(300);
        EXPECT_NE(s.Find("playersWindow/PlayersLimitMessage"), nullptr);
        EXPECT_EQ(s.Find("playersWindow/AddPlayerWindow"), nullptr);
    }
    {
        // With a single player left the delete button is disabled, which keeps at least one
        // profile.
        PlayersStage s({L"Solo"});
        s.OpenPlayers();
        EXPECT_TRUE(s.Find("playersWindow/hud_container/delete")->IsDisabled());
    }
    // Three players, the second current: deleted after "yes", the list follows.
    PlayersStage s({L"Anna", L"Bob", L"Cleo"});
    // The choice is made before the window opens, so that the deletion concerns Bob in the middle
    // and Cleo has to move up.
    s.Players().SetCurrentIndex(1);
    s.OpenPlayers();
    ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/hud_container/delete"));
    s.game.StepFor(300);
    ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/DeleteConfirm/yes"));
    s.game.StepFor(300);
    EXPECT_EQ(s.SavedNames(), (std::vector<std::wstring>{L"Anna", L"Cleo"}));
    QOR::CBaseObject* rows = s.Find("playersWindow/players_container");
    // Unused rows are made transparent instead of being removed. Three players filled rows 0 to 2;
    // after the deletion row 1 is still shown and row 2 has alpha 0.
    EXPECT_EQ(rows->GetChild("player_2")->GetColor().a, 0);
    EXPECT_EQ(rows->GetChild("player_1")->GetColor().a, 255);
}

TEST(CPlayersWindow, ChoosingAPlayerAppliesAllItsSettingsAndEmptyRowsTakeNoClicks)
{
    PlayersStage s({L"Anna", L"Bob"});
    QOR::CBasePlayer* anna = s.Players().GetSlot(0);
    // Anna's settings are made different from Bob's, so that each one seen later can only have
    // come from choosing her.
    anna->m_CustomCursor = false;
    anna->m_SoundVolume = 20.0f;
    // Kept equal to the engine's present mode, so choosing Anna asks for no change of the screen
    // during the test.
    anna->m_Fullscreen = s.game.Engine().m_Fullscreen;
    s.Players().GetSlot(1)->m_CustomCursor = true;
    ASSERT_EQ(s.Players().GetCurrentIndex(), 1);
    s.OpenPlayers();

    ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/players_container/player_0/player_0"));
    EXPECT_EQ(s.Players().GetCurrentIndex(), 0);
    // The choice is checked in memory and on disk, since it has to be saved with the click and not
    // later.
    EXPECT_EQ(s.game.SavedProfiles()->GetCurrentIndex(), 0);
    EXPECT_FALSE(s.game.Engine().m_Cursor->IsVisible());
    // The player's volume runs in percent and the sound group's from 0 to 1, so 20 becomes 0.2.
    EXPECT_FLOAT_EQ(s.game.Engine().m_SoundManager.GetSound("button_click")->GetGroupVolume(), 0.2f);

    // The invisible row of an empty slot.
    ASSERT_TRUE(s.game.ClickObject("scene_title/playersWindow/players_container/player_5/player_5"));
    EXPECT_EQ(s.Players().GetCurrentIndex(), 0);
    EXPECT_EQ(s.game.SavedProfiles()->GetCurrentIndex(), 0);
}
} // namespace
