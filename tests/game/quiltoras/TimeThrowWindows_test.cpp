// The time-throw windows as a player meets them: their values, their buttons,
// the continuation after the hide; the record ranking over every slot.
#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CRecordTableWindow.h"
#include "quiltoras/CTimeThrowCompleteWindow.h"
#include "quiltoras/CTimeThrowEndWindow.h"
#include "quiltoras/CTimeThrowRecordWindow.h"
#include "quiltoras/CTimeThrowStartWindow.h"
#include "quiltoras/TimeThrowRecords.h"
#include "support/Printed.h"
#include "support/ProbeScene.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;
using namespace quiltoras;

// Returns a marker for a missing label, so that tests expecting an empty text do not pass when the
// label is not there at all.
std::wstring TextOf(GameHarness& game, const std::string& path)
{
    auto* label = dynamic_cast<QOR::CLabelObject*>(game.Find(path));
    return label ? label->GetText() : L"<missing>";
}

// Starts a game on a probe scene and opens single windows over it, so their values and buttons are
// tested without playing a level. Tests reach the window's children by path, starting with the
// window's name.
class TimeThrowWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printed = qortest::Printed(
            [&]
            {
                game.Start();
                scene = qortest::OpenProbeScene(game);
            });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use scene
        // without checking it.
        ASSERT_NE(scene, nullptr);
    }

    // Expects a window on which Init has been called. It joins the scene before it is shown, and
    // the 300 ms let its opening end so that its buttons can be clicked. Tests do not delete the
    // window: it leaves the scene after hiding.
    template <class W> W* Open(W* window)
    {
        scene->AddChild(window);
        window->Show();
        game.StepFor(300);
        return window;
    }

    GameHarness game;
    qortest::ProbeScene* scene = nullptr;
    std::string printed;
};

TEST_F(TimeThrowWindowsTest, StartWindowShowsTheGoalsAndContinuesAfterOk)
{
    bool continued = false;
    auto* w = new CTimeThrowStartWindow();
    // Init runs under Printed to catch any diagnostic it writes, such as one about a child it
    // cannot find.
    std::string told = qortest::Printed([&] { w->Init(); });
    EXPECT_EQ(told, "") << "every child the window needs is in its layout";
    // Level number, patches to place and seconds: 95 seconds are shown as 01:35.
    w->SetGoals(3, 8, 95.0f);
    w->SetContinuation([&] { continued = true; });
    Open(w);
    EXPECT_EQ(TextOf(game, "TimeThrowStartWindow/title_label"), L"Level 3");
    EXPECT_EQ(TextOf(game, "TimeThrowStartWindow/goal_1_value_label"), L"8");
    EXPECT_EQ(TextOf(game, "TimeThrowStartWindow/goal_2_value_label"), L"01:35");
    game.SaveScreenshot("time_throw_start_window.png");
    ASSERT_TRUE(game.ClickObject("TimeThrowStartWindow/ok_button"));
    // The click merely starts the hiding. The continuation must wait for its end, which the 400 ms
    // below allow for.
    EXPECT_FALSE(continued) << "only after the hide animation";
    game.StepFor(400);
    EXPECT_TRUE(continued);
    EXPECT_EQ(game.Find("TimeThrowStartWindow"), nullptr);
}

TEST_F(TimeThrowWindowsTest, EndWindowShowsTheLevelsResultWithItsOwnSound)
{
    bool continued = false;
    auto* w = new CTimeThrowEndWindow();
    w->Init();
    // Level number, time taken, time earned, level score and run total. Fractions of a second are
    // dropped: 41.5 shows as 00:41.
    w->SetResult(2, 41.5f, 18.0f, 320, 1140);
    w->SetContinuation([&] { continued = true; });
    // Added and shown by hand instead of through Open, because the sound counts have to be read
    // directly around Show.
    scene->AddChild(w);
    const int complete = game.PlayCount("level_complete_window");
    const int shown = game.PlayCount("window_show");
    w->Show();
    EXPECT_EQ(game.PlayCount("level_complete_window"), complete + 1);
    // The level's own sound replaces the usual window sound; it does not play on top of it.
    EXPECT_EQ(game.PlayCount("window_show"), shown);
    game.StepFor(300);
    EXPECT_EQ(TextOf(game, "TimeThrowEndWindow/title_text"), L"Level 2 cleared!");
    EXPECT_EQ(TextOf(game, "TimeThrowEndWindow/result_value_1"), L"00:41");
    EXPECT_EQ(TextOf(game, "TimeThrowEndWindow/result_value_2"), L"00:18");
    EXPECT_EQ(TextOf(game, "TimeThrowEndWindow/result_value_3"), L"320");
    EXPECT_EQ(TextOf(game, "TimeThrowEndWindow/result_value_4"), L"1140");
    game.SaveScreenshot("time_throw_end_window.png");
    ASSERT_TRUE(game.ClickObject("TimeThrowEndWindow/next_level_button"));
    game.StepFor(400);
    EXPECT_TRUE(continued);
}

TEST_F(TimeThrowWindowsTest, CompleteWindowChecksTheRecordWhenShownAndGivesItsChoiceAfterHiding)
{
    struct Case
    {
        const char* button;
        int choice;
    };
    // Each pass opens a new window under the same name, so the one before must be gone by then,
    // which the last check of the pass makes sure of.
    for (const Case& c : {Case{"menu_button", 0}, Case{"restart_button", 1}})
    {
        SCOPED_TRACE(c.button);
        // The starting -1 is neither button's value, so it shows that no choice has been reported.
        // The callbacks hold references to these locals, so the window has to be finished with
        // before the pass ends.
        int shown = 0, choice = -1;
        auto* w = new CTimeThrowCompleteWindow();
        w->Init();
        w->SetResult(1, 75.0f, 2300);
        w->SetOnShown([&] { ++shown; });
        w->SetOnChoice([&](int chosen) { choice = chosen; });
        EXPECT_EQ(w->GetChoice(), CTimeThrowCompleteWindow::CHOICE_NONE);
        Open(w);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(TextOf(game, "TimeThrowCompleteWindow/result_1_value"), L"1");
        EXPECT_EQ(TextOf(game, "TimeThrowCompleteWindow/result_2_value"), L"01:15");
        EXPECT_EQ(TextOf(game, "TimeThrowCompleteWindow/result_3_value"), L"2300");
        if (c.choice == 0)
            game.SaveScreenshot("time_throw_complete_window.png");

        // The record window over it closes and leaves it working.
        auto* record = new CTimeThrowRecordWindow();
        record->Init(2300);
        // Opened second, so that it lies over the complete window as it does in play after a
        // record.
        Open(record);
        EXPECT_EQ(TextOf(game, "timeThrowRecordWindow/record_value"), L"2300");
        if (c.choice == 0)
            game.SaveScreenshot("time_throw_record_window.png");
        ASSERT_TRUE(game.ClickObject("timeThrowRecordWindow/ok_button"));
        game.StepFor(400);
        EXPECT_EQ(game.Find("timeThrowRecordWindow"), nullptr);
        // Closing the record window must not count as a choice in the window below.
        EXPECT_EQ(choice, -1);

        ASSERT_TRUE(game.ClickObject(std::string("TimeThrowCompleteWindow/") + c.button));
        EXPECT_EQ(choice, -1) << "acts after the hide animation";
        game.StepFor(400);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(game.Find("TimeThrowCompleteWindow"), nullptr);
    }
}

class RecordTableTest : public TimeThrowWindowsTest
{
protected:
    // Slots as loading can leave them: created or not, with a record or none.
    void Profiles(const std::vector<std::tuple<int, const wchar_t*, int>>& slots)
    {
        auto& players = game.Engine().m_PlayerManager;
        // Only m_Created is cleared; names and records from an earlier call stay in their slots.
        // Code that ranks the slots must therefore go by m_Created and not by the record alone.
        for (int i = 0; i < players.GetSlotCount(); ++i)
            players.GetSlot(i)->m_Created = false;
        for (auto [slot, name, record] : slots)
        {
            // The cast relies on the game having filled the manager's slots with CQuiltorasPlayer
            // objects.
            auto* p = static_cast<CQuiltorasPlayer*>(players.GetSlot(slot));
            p->m_Created = true;
            p->SetName(name);
            p->m_TimeThrowRecord = record;
        }
    }
};

TEST_F(RecordTableTest, RankingScansEverySlotBestFirstWithTiesInSlotOrder)
{
    Profiles({{0, L"Ann", 300}, {2, L"Bob", 900}, {3, L"Cid", 0}, {5, L"Dee", 300}, {7, L"Eve", 900}});
    // Slots 2 and 7 tie at 900 and slots 0 and 5 at 300, so each pair keeps its slot order. Slot 3
    // is left out because a record of 0 means none.
    EXPECT_EQ(RankTimeThrowRecords(game.Engine().m_PlayerManager), (std::vector<int>{2, 7, 0, 5}));
    Profiles({{1, L"Fay", 0}});
    // Slots 2 and 7 still hold 900 from the first call but no longer count as created, and slot 1
    // has no record, so nobody is ranked.
    EXPECT_TRUE(RankTimeThrowRecords(game.Engine().m_PlayerManager).empty());
}

TEST_F(RecordTableTest, TableListsTheRankedProfilesOrSaysThereIsNone)
{
    Profiles({{1, L"Fay", 0}});
    auto* empty = new CRecordTableWindow();
    empty->Init();
    Open(empty);
    QOR::CBaseObject* none = game.Find("recordTableWindow/no_record_label");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsVisible());
    // An empty text, not the missing marker: the row's label exists even when there is no profile
    // to fill it.
    EXPECT_EQ(TextOf(game, "recordTableWindow/record_0_container/player_name"), L"");
    ASSERT_TRUE(game.ClickObject("recordTableWindow/ok_button"));
    game.StepFor(400);
    // The first table must be gone before the second opens, since both are looked up by the same
    // name.
    EXPECT_EQ(game.Find("recordTableWindow"), nullptr);

    // The better record sits in the later slot, so the rows can come out right only if they follow
    // the ranking. The Cyrillic name checks that wide text reaches the label unharmed.
    Profiles({{0, L"Ann", 300}, {4, L"Ирина", 1200}, {6, L"Cid", 0}});
    auto* table = new CRecordTableWindow();
    table->Init();
    ASSERT_EQ(table->m_Rows.size(), 8u);
    Open(table);
    EXPECT_FALSE(game.Find("recordTableWindow/no_record_label")->IsVisible()) << "the same layout as above";
    EXPECT_EQ(TextOf(game, "recordTableWindow/record_0_container/player_name"), L"Ирина");
    EXPECT_EQ(TextOf(game, "recordTableWindow/record_0_container/player_score"), L"1200");
    EXPECT_EQ(TextOf(game, "recordTableWindow/record_1_container/player_name"), L"Ann");
    // The third profile has a record of 0, so it gets no row and row 2 stays blank.
    EXPECT_EQ(TextOf(game, "recordTableWindow/record_2_container/player_name"), L"");
    game.SaveScreenshot("record_table_window.png");
}
} // namespace
