// The tutorials played as a player meets them: steps advanced by their goals
// (a click, a placed patch, the hint), never while a step fades in, the clock
// stopped throughout, the cancel with its question, the left-hand panels,
// the time throw's own tutorial, and files that cannot be shown.
#include "PlayDriver.h"
#include "QOR/core/Color.h"
#include "QOR/core/StringUtils.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTutorialWindow.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// One level of 3 by 2, so the six patches fill the table exactly; its number 1 is the one the
// stage below loads.
FixtureLevel FirstLevel()
{
    FixtureLevel level;
    level.number = 1;
    level.folder = 101;
    level.columns = 3;
    level.rows = 2;
    level.patchCount = 6;
    return level;
}

struct TutorialPlay : PlayDriver
{
    // The player is created before the level is loaded, so the tutorial has somebody's progress to
    // consult and the pointer kept here is that player. The wait ends at the first frame that
    // finds the window shown, which leaves its first step still fading in; tests that need the
    // fade over call WaitFade themselves. The result of the wait is not checked here, so a
    // tutorial that never opens is noticed by the test's own assertions.
    TutorialPlay() : PlayDriver({FirstLevel()})
    {
        Game().Engine().m_PlayerManager.CreatePlayer(L"Nell");
        player = GetCurrentPlayer();
        LoadAndPlay(1);
        Game().StepUntil([&]
                         { return Tutorial() && Tutorial()->GetState() == QOR::CWindowObject::STATE_SHOWN; },
                         2000, 17);
    }
    // Null once the tutorial has been removed, which the cancel test relies on, so the pointer
    // should be asked for again after time has passed.
    CTutorialWindow* Tutorial() { return Scene()->GetTutorialWindow(); }
    // An empty spot of the table, taken by nothing.
    void ClickTable() { Game().ClickAt(At(QOR::Vector(-450.0f, 200.0f, 0.0f))); }
    // Takes whichever patch lies in the first slot of the tape and drops it on its own place, so
    // it works for any order of the tape. A failed ASSERT leaves only this helper and the calling
    // test goes on, so callers check the step number afterwards.
    void PlacePatch()
    {
        const int id = Tape()->GetSlotPatch(0);
        // An empty slot gives -1, which has no place on the table to drop at.
        ASSERT_NE(id, -1);
        TakeAndDrop(0, PlaceOnScreen(id));
        ASSERT_EQ(Patch(id)->GetState(), PATCH_SETTLED);
    }
    // Must outlast a step's fade-in, since clicks sent before its end are refused.
    void WaitFade() { Game().StepFor(800, 40); }

    // Belongs to the player manager; it is only borrowed here to read the progress flag.
    CQuiltorasPlayer* player = nullptr;
};

TEST(Tutorial, StepsAdvanceByTheirGoalsWithTheClockStopped)
{
    TutorialPlay play;
    CTutorialWindow* t = play.Tutorial();
    ASSERT_NE(t, nullptr);
    // The goals in order are click, patch, click, hint, patch, click, so the step index runs from
    // 0 to 5 and the sixth goal completes the tutorial.
    ASSERT_EQ(t->GetStepCount(), 6);
    EXPECT_FALSE(t->IsModal());
    EXPECT_EQ(play.Scene()->GetState(), SCENE_PLAYING);

    // A click while the first step still fades in is not taken.
    EXPECT_TRUE(t->IsBusy());
    // Nothing may be waited for before this click: the stage stops at the first shown frame, and
    // that is what makes the window busy here. The same click after WaitFade moves on to step 1.
    play.ClickTable();
    EXPECT_EQ(t->GetCurrentStep(), 0);
    play.WaitFade();
    play.Game().SaveScreenshot("tutorial_step.png");
    play.ClickTable();
    EXPECT_EQ(t->GetCurrentStep(), 1);
    play.WaitFade();

    // "patch": the tape works, the hint and the turn buttons do not; a click does nothing.
    EXPECT_FALSE(play.Tape()->GetTapeContainer()->IsDisabled());
    EXPECT_TRUE(play.Tape()->GetHintButton()->IsDisabled());
    EXPECT_TRUE(play.Scene()->GetChild("rotate_left_btn")->IsDisabled());
    play.ClickTable();
    EXPECT_EQ(t->GetCurrentStep(), 1);
    // Settling the patch is itself the goal, so the step changes within the drop and no time has
    // to pass before it is checked.
    play.PlacePatch();
    EXPECT_EQ(t->GetCurrentStep(), 2);
    play.WaitFade();
    EXPECT_TRUE(play.Tape()->GetTapeContainer()->IsDisabled()) << "a click step keeps the patches still";
    play.ClickTable();
    play.WaitFade();

    // "hint": the reloaded hint button advances.
    ASSERT_EQ(t->GetCurrentStep(), 3);
    EXPECT_FALSE(play.Tape()->GetHintButton()->IsDisabled());
    ASSERT_TRUE(play.Game().ClickObject("tape_container/Tape/hint_button"));
    EXPECT_EQ(t->GetCurrentStep(), 4);
    play.WaitFade();
    play.PlacePatch();
    EXPECT_EQ(t->GetCurrentStep(), 5);
    play.WaitFade();
    EXPECT_TRUE(play.Panel()->IsClockStopped());
    // By now WaitFade alone has run six times, 6 x 800 = 4800 ms of play, so a clock that was only
    // briefly stopped would show here.
    EXPECT_FLOAT_EQ(play.Panel()->GetElapsed(), 0.0f) << "no level time runs during the tutorial";

    play.ClickTable();
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(play.Panel()->IsClockStopped());
    EXPECT_FALSE(play.Scene()->IsTutorialShown());
    // Despite its name the flag turns true when the tutorial is done; the cancel test sees it
    // false while the tutorial is still open.
    EXPECT_TRUE(play.player->m_ShowTutorial);
    EXPECT_FALSE(play.Scene()->GetChild("rotate_left_btn")->IsDisabled());
    EXPECT_FALSE(play.Tape()->GetTapeContainer()->IsDisabled());
    play.Game().StepFor(1000, 40);
    // A full second is played and only half of it demanded, which leaves room for the closing of
    // the window while still proving that the clock runs again.
    EXPECT_GT(play.Panel()->GetElapsed(), 0.5f);
    // Looked up by path instead of through t, because the window may have been deleted during the
    // second just played. Both outcomes are accepted: the button is gone with the window, or it is
    // still there but hidden.
    QOR::CBaseObject* cancel = play.Game().Find("tutorial_container/TutorialWindow/cancel_btn");
    EXPECT_TRUE(cancel == nullptr || !cancel->IsVisible()) << "the skip button leaves with the last step";
}

TEST(Tutorial, CancelAsksFirstThenCountsAsFinished)
{
    TutorialPlay play;
    // The question is meant to be asked from a step at rest, so the first fade is over before the
    // button is clicked.
    play.WaitFade();
    ASSERT_TRUE(play.Game().ClickObject("tutorial_container/TutorialWindow/cancel_btn"));
    play.Game().StepFor(400, 40);
    ASSERT_NE(play.Game().Find("CancelTutorialConfirm"), nullptr);
    ASSERT_TRUE(play.Game().ClickObject("CancelTutorialConfirm/no"));
    play.Game().StepFor(400, 40);
    EXPECT_EQ(play.Game().Find("CancelTutorialConfirm"), nullptr);
    EXPECT_NE(play.Tutorial(), nullptr);
    // Answering "no" must leave no trace: the window stays and the player is not marked as
    // finished.
    EXPECT_FALSE(play.player->m_ShowTutorial);

    // Asked a second time on the same window, which also proves that the refused question left the
    // button working.
    ASSERT_TRUE(play.Game().ClickObject("tutorial_container/TutorialWindow/cancel_btn"));
    play.Game().StepFor(400, 40);
    ASSERT_TRUE(play.Game().ClickObject("CancelTutorialConfirm/yes"));
    play.Game().StepFor(600, 40);
    EXPECT_EQ(play.Tutorial(), nullptr) << "hidden and removed";
    EXPECT_TRUE(play.player->m_ShowTutorial);
    // The file is read instead of the player in memory, because only the file shows that the flag
    // was written without waiting for a later save. Slot 0 holds Nell, the only player created.
    std::ifstream saved(QOR::WideToUtf8(play.Game().Engine().m_PlayerManager.GetSlotFilePath(0)));
    std::stringstream bytes;
    bytes << saved.rdbuf();
    EXPECT_NE(bytes.str().find("<show_tutorial value=\"true\""), std::string::npos) << "saved at once";
    EXPECT_FALSE(play.Panel()->IsClockStopped());
    EXPECT_FALSE(play.Scene()->IsTutorialShown());
    EXPECT_EQ(play.Scene()->GetState(), SCENE_PLAYING);
}

TEST(Tutorial, TheLeftHandLayoutShowsItsOwnPanelAtFullOpacity)
{
    TutorialPlay play;
    CTutorialWindow* t = play.Tutorial();
    ASSERT_NE(t, nullptr);
    // Changing hands in the middle of the fade is the hard case: the panel that takes over must
    // appear at alpha 255 at once, not carry on from the half-faded value of the other.
    play.Scene()->SetLeftHand(true); // still fading in
    QOR::CBaseObject* left = t->GetStepPanel(0, true);
    QOR::CBaseObject* right = t->GetStepPanel(0, false);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_EQ(left->GetOwnColor().a, 255);
    EXPECT_FALSE(right->IsVisible());
    EXPECT_EQ(right->GetOwnColor().a, 0);
    EXPECT_FLOAT_EQ(t->GetChild("cancel_btn")->GetPosition().x, left->GetPosition().x)
        << "the skip button hangs under the panel shown";
    // There is deliberately no WaitFade before this click. Changing hands ended the fade, so the
    // window is no longer busy and takes a click that it would otherwise refuse.
    play.ClickTable();
    EXPECT_EQ(t->GetCurrentStep(), 1) << "shown in full: a click is taken";
    play.WaitFade();
    EXPECT_TRUE(t->GetStepPanel(1, true)->IsVisible());
    EXPECT_FALSE(t->GetStepPanel(1, false)->IsVisible());
    // This is still the panel of step 0; the move to step 1 has to hide it although it is of the
    // same hand as the new one.
    EXPECT_FALSE(left->IsVisible());
}

TEST(Tutorial, FilesThatCannotBeShownOpenNoTutorial)
{
    // The name serves both as the trace and as the file name, so it must be unique among the
    // cases; told is a piece of the message expected in the output.
    struct Case
    {
        const char* name;
        const char* goals;
        const char* told;
    };
    // The count attribute has to agree with the goals found, and each step needs a panel. With 3
    // declared and 2 objects the goals fall short. With 7 and 7 they agree, so the check passes on
    // to the panels, numbered from 0, where the seventh, step_6, is the one not found.
    const Case cases[] = {
        {"no step", "<t count=\"0\"/>", "the tutorial has no step"},
        {"no count", "<t><object/></t>", "the tutorial has no step"},
        {"fewer goals", "<t count=\"3\"><object/><object/></t>", "2 goals for 3 steps"},
        {"count far beyond the goals", "<t count=\"2000000000\"><object/></t>",
         "1 goals for 2000000000 steps"},
        {"missing panel",
         "<t count=\"7\"><object/><object/><object/><object/><object/><object/><object/></t>",
         "step_6 not found"},
    };
    qortest::GameHarness game;
    for (const Case& c : cases)
        game.WriteResource(std::string("xml/test/") + c.name + ".xml", c.goals);
    game.Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTutorialWindow window;
        // Starts as true so that the expectation below can pass only if Init really returned
        // false.
        bool shown = true;
        std::string printed = qortest::Printed(
            [&]
            {
                shown = window.Init("xml/screens/tutorial/tutorial_windows.xml",
                                    std::string("xml/test/") + c.name + ".xml");
            });
        EXPECT_FALSE(shown);
        EXPECT_NE(printed.find(c.told), std::string::npos) << printed;
    }
    // The counterpart of the failures above: in the same game a matching pair of files opens, so
    // the refusals come from the files and not from the set-up.
    CTutorialWindow good;
    EXPECT_TRUE(good.Init("xml/screens/tutorial/rotate_level_tutorial_windows.xml",
                          "xml/screens/tutorial/rotate_level_tutorial_goals.xml"));
    EXPECT_EQ(good.GetStepCount(), 3);
}
} // namespace
