// What the end window shows: the mistakes, the time and its star as the
// panel decided it, the best time and the hints; and a window closed without
// a choice leads nowhere.
#include "PlayDriver.h"

#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CEndLevelWindow.h"
#include "quiltoras/CQuiltorasPlayer.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// A two-patch level in which only the time limit varies. With two patches a test can place one,
// let the clock run, and still have one left to end the level with.
FixtureLevel Level(float time)
{
    FixtureLevel level;
    level.number = 9;
    level.folder = 509;
    level.material = "stone";
    level.columns = 2;
    level.rows = 1;
    level.patchCount = 2;
    level.time = time;
    return level;
}

// A missing object, or one that is not a label, reads as "?", so a text check fails with a
// readable value instead of dereferencing null.
std::wstring Text(PlayDriver& play, const std::string& name)
{
    auto* label = dynamic_cast<QOR::CLabelObject*>(play.Game().Find("EndLevelWindow/" + name));
    return label ? label->GetText() : L"?";
}

// A missing object counts as hidden, so false means either not found or not visible.
bool Shown(PlayDriver& play, const std::string& name)
{
    QOR::CBaseObject* object = play.Game().Find("EndLevelWindow/" + name);
    return object && object->IsVisible();
}

TEST(EndLevelWindow, TheWindowShowsThePlayAsThePanelCountedIt)
{
    // A time limit of 1 s run out by a fraction: the whole seconds equal the
    // limit, but the panel lost the time star, and so does the window.
    PlayDriver play({Level(1.0f)});
    play.LoadAndPlay(9);
    // One patch stays on the tape, because the clock stops when the last patch settles and must
    // first pass the limit.
    play.TakeAndDrop(0, play.PlaceOnScreen(play.Tape()->GetSlotPatch(0)));
    // Short 17 ms frames stop just past 1.05 s. That is over the limit of 1 s, yet still cut down
    // to 1 whole second as long as the last patch settles before 2 s.
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Panel()->GetElapsed() > 1.05f; }, 2000, 17));
    play.PlaceAll();
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    // These two checks set up the case: the star is lost although the stored time of 1 equals the
    // limit of 1, so comparing the whole seconds could not tell the window about the loss.
    ASSERT_EQ(play.Panel()->GetStarKind(STAR_TIME), STAR_LOST);
    ASSERT_EQ(play.Scene()->GetLevelResult().m_Time, 1);
    EXPECT_EQ(Text(play, "level_complete_text"), L"Level 9 complete!");
    EXPECT_TRUE(Shown(play, "no_mistakes_text"));
    EXPECT_TRUE(Shown(play, "mistakes_star_win"));
    EXPECT_FALSE(Shown(play, "mistakes_text"));
    EXPECT_FALSE(Shown(play, "mistakes_star_lose"));
    EXPECT_EQ(Text(play, "time_text"), L"Time: 00:01");
    EXPECT_FALSE(Shown(play, "time_star_win"));
    EXPECT_TRUE(Shown(play, "time_star_lose"));
    EXPECT_TRUE(Shown(play, "complete_star_win"));
    EXPECT_EQ(Text(play, "best_time_count"), L"00:01");
    EXPECT_EQ(Text(play, "hint_use_count"), L"0");

    // Closed without a choice: no fade, no way out.
    auto* window = dynamic_cast<CEndLevelWindow*>(play.Game().Find("EndLevelWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetChoice(), CEndLevelWindow::CHOICE_NONE);
    // Hiding the window directly bypasses its buttons, so the choice is still CHOICE_NONE when it
    // closes.
    window->Hide();
    play.Game().StepFor(1500, 40);
    EXPECT_EQ(play.Scene()->GetDark()->GetColor().a, 0);
    EXPECT_EQ(play.Scene()->GetState(), SCENE_SETTLED);
}

TEST(EndLevelWindow, MistakesAreCountedTheRelaxedModeWinsItsTimeStarAndTheBestTimeStays)
{
    PlayDriver play({Level(60.0f)});
    CQuiltorasPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    // The earlier result and the relaxed mode go into the profile before the reload, so that the
    // scene starts with both. A best time of 1 s is one this play cannot beat.
    player->m_LevelResults.at(9).m_Stars = 3;
    player->m_LevelResults.at(9).m_Time = 1;
    player->m_WithoutTime = true;
    play.Reload(9);
    ASSERT_TRUE(play.Game().ClickObject("StartLevelWindow/ok_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    EXPECT_TRUE(play.Scene()->IsRelaxed());
    play.Game().StepFor(2500, 40);
    EXPECT_FLOAT_EQ(play.Panel()->GetTimeLeft(), 60.0f);
    // Dropped away from its place, the patch stays on the table and counts as the one mistake. The
    // returned index lets the next line carry the same patch home.
    const int wrong = play.TakeAndDrop(0, {-400, 150, 0});
    play.MoveTablePatch(wrong, play.PlaceOnScreen(wrong));
    play.PlaceAll();
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    EXPECT_FALSE(Shown(play, "no_mistakes_text"));
    EXPECT_FALSE(Shown(play, "mistakes_star_win"));
    EXPECT_TRUE(Shown(play, "mistakes_star_lose"));
    EXPECT_EQ(Text(play, "mistakes_text"), L"Mistakes: 1");
    EXPECT_TRUE(Shown(play, "time_star_win"));
    EXPECT_FALSE(Shown(play, "time_star_lose"));
    // Relaxed mode holds the time left at 60, but the elapsed time still counts: the 2.5 s waited
    // above give at least 2. This is slower than the stored 1 s, so the best time stays 00:01.
    EXPECT_GE(play.Scene()->GetLevelResult().m_Time, 2);
    EXPECT_EQ(Text(play, "best_time_count"), L"00:01");
}
} // namespace
