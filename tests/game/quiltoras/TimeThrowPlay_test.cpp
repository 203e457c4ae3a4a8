// Time-throw runs played through the mouse: a level finished with time to
// spare hands its clock and more patches to the next one; a run that ends by
// time stores its score, opens the complete window (and the record window
// when the run beat every profile), and restarts clean.
#include "PlayDriver.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CLabelObject.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTimeThrowCompleteWindow.h"
#include "quiltoras/CTutorialWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// Three playable levels numbered 2 to 4, with folders 102 to 104, each on a 3 by 2 grid. The
// numbers have to match time_throw_min_level and time_throw_max_level in RunSettings, since a run
// draws its levels from that range.
std::vector<FixtureLevel> PoolLevels()
{
    std::vector<FixtureLevel> levels;
    for (int n = 2; n <= 4; ++n)
    {
        FixtureLevel level;
        level.number = n;
        level.folder = 100 + n;
        level.columns = 3;
        level.rows = 2;
        levels.push_back(level);
    }
    return levels;
}

// Each row is {name, type, value} as text, which PlayDriver hands to SetConfig before the game
// starts. The start time is the one value that varies: 60 leaves time to finish a level, 5 lets
// the clock run out soon.
std::vector<std::vector<std::string>> RunSettings(const char* startTime)
{
    return {{"time_throw_min_level", "int", "2"},
            {"time_throw_max_level", "int", "4"},
            {"time_throw_skip_levels_count", "int", "0"},
            {"time_throw_min_patches", "int", "3"},
            {"time_throw_add_patches_for_level", "int", "1"},
            {"time_throw_start_score_for_patch", "int", "50"},
            {"time_throw_score_multiplier_increse", "int", "10"},
            {"time_throw_max_multiplier", "int", "5"},
            {"time_throw_start_time", "float", startTime},
            {"time_throw_add_second_for_patch", "float", "3"},
            {"time_throw_multiplier_waiting", "float", "4"}};
}

// Wraps PlayDriver with a current player and the steps of a run. Helpers that use ASSERT return
// void, as the macro demands, and a failed ASSERT leaves the helper while the calling test carries
// on.
class TimeThrowPlay
{
public:
    explicit TimeThrowPlay(const char* startTime) : play(PoolLevels(), RunSettings(startTime))
    {
        auto& players = play.Game().Engine().m_PlayerManager;
        // Creating the player also makes it the current one, so GetCurrentPlayer has to come after
        // this. SavedProfile relies on this first profile landing in slot 0.
        players.CreatePlayer(L"Tess");
        player = GetCurrentPlayer();
        player->m_ShowTimeThrowTutorial = true; // the tutorial has its own tests
    }

    // The title's message, then the fade up to the start window and its OK.
    void StartLevel()
    {
        ASSERT_TRUE(WindowShown("TimeThrowStartWindow", 4000));
        ASSERT_TRUE(play.Game().ClickObject("TimeThrowStartWindow/ok_button"));
        ASSERT_TRUE(
            play.Game().StepUntil([&] { return play.Scene()->GetState() == SCENE_PLAYING; }, 2000, 40));
    }
    void BeginRun()
    {
        // Unlike "load_level", this message carries no level number: the run picks the level
        // itself, and tests read it from m_CurrentLevel afterwards.
        play.Scene()->DispatchEvent(QOR::Event("load_time_throw_level", 0), nullptr);
        StartLevel();
    }
    // Waits in steps of 40 ms, whereas PlayDriver's WindowShown looks once. A window that does not
    // exist yet makes the cast give null, which counts as not shown and keeps the wait going until
    // maxMs.
    bool WindowShown(const std::string& name, DWORD maxMs)
    {
        return play.Game().StepUntil(
            [&]
            {
                auto* w = dynamic_cast<QOR::CWindowObject*>(play.Game().Find(name));
                return w && w->GetState() == QOR::CWindowObject::STATE_SHOWN;
            },
            maxMs, 40);
    }
    void PlaceFromTape()
    {
        // The id is read before the drop because taking the patch refills or closes up the slots,
        // after which slot 0 holds another patch or none. An id of -1 means the tape had nothing
        // left to place.
        const int id = play.Tape()->GetSlotPatch(0);
        ASSERT_NE(id, -1);
        play.TakeAndDrop(0, play.PlaceOnScreen(id));
        ASSERT_EQ(play.Patch(id)->GetState(), PATCH_SETTLED);
    }
    std::wstring Text(const std::string& path)
    {
        auto* label = dynamic_cast<QOR::CLabelObject*>(play.Game().Find(path));
        // The marker text makes a comparison fail readably when the label is absent, and keeps
        // that case apart from a label that is present but empty.
        return label ? label->GetText() : L"<missing>";
    }
    // Reads the file on disk, not the player in memory, so a test can tell that the result was
    // really saved. A file that cannot be opened gives an empty string, in which no search
    // succeeds.
    std::string SavedProfile()
    {
        std::ifstream in(QOR::WideToUtf8(play.Game().Engine().m_PlayerManager.GetSlotFilePath(0)),
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    PlayDriver play;
    CQuiltorasPlayer* player = nullptr;
};

TEST(TimeThrowPlay, ALevelFinishedInTimeCarriesItsClockAndMorePatchesOn)
{
    TimeThrowPlay run("60");
    run.BeginRun();
    CSceneQuiltoraGame* scene = run.play.Scene();
    CTimeThrowManager& m = scene->GetTimeThrowManager();
    // Kept to show later that the run moved to a different level; m refers to the scene's own
    // manager, so its fields change as the run goes on.
    const int first = m.m_CurrentLevel;
    EXPECT_TRUE(scene->IsTimeThrow());
    EXPECT_EQ(scene->GetPatchCount(), 3);

    // Three quick placements score 60, 60 and 70: each quick one raises the
    // multiplier after it scored.
    for (int i = 0; i < 3; ++i)
        run.PlaceFromTape();
    // A patch scores 50 + 10 x multiplier. The first scores 60 and starts the chain at 1, the
    // second scores 60 and raises it to 2, the third scores 70 and raises it to 3: 190 in all.
    EXPECT_EQ(m.m_LevelScore, 190);
    EXPECT_EQ(m.m_Multiplier, 3);
    ASSERT_TRUE(run.WindowShown("TimeThrowEndWindow", 8000));
    // Taken while the finished level's clock still stands on the panel, because the next level
    // uses the same panel. It serves both the window's text and the time carried over.
    const float elapsed = run.play.Panel()->GetElapsed();
    EXPECT_EQ(run.Text("TimeThrowEndWindow/title_text"), L"Level 1 cleared!");
    EXPECT_EQ(run.Text("TimeThrowEndWindow/result_value_1"), QOR::FormatTimeMMSS(elapsed));
    // Three patches at 3 seconds each earn 9 seconds. The two scores below agree because the
    // level's score and the run's total are the same on a first level.
    EXPECT_EQ(run.Text("TimeThrowEndWindow/result_value_2"), L"00:09");
    EXPECT_EQ(run.Text("TimeThrowEndWindow/result_value_3"), L"190");
    EXPECT_EQ(run.Text("TimeThrowEndWindow/result_value_4"), L"190");
    run.play.Game().SaveScreenshot("time_throw_level_end.png");
    EXPECT_EQ(run.player->m_LastScore, 190);

    ASSERT_TRUE(run.play.Game().ClickObject("TimeThrowEndWindow/next_level_button"));
    run.StartLevel();
    EXPECT_NE(m.m_CurrentLevel, first);
    EXPECT_EQ(m.m_LevelCounter, 2);
    // The minimum of 3 patches plus 1 for the second level.
    EXPECT_EQ(scene->GetPatchCount(), 4);
    // The unused time plus the 9 earned seconds: had the level taken 10 seconds, the next would
    // start with 59.
    EXPECT_NEAR(run.play.Panel()->GetLevelTime(), 60.0f - elapsed + 9.0f, 0.01f);
    EXPECT_EQ(m.m_Multiplier, 3) << "carried over";
    EXPECT_EQ(m.m_LevelScore, 0);
    EXPECT_EQ(run.play.Panel()->GetMultiplierShown(), 3);
    auto* score = dynamic_cast<QOR::CLabelObject*>(run.play.Panel()->GetScoreLabel());
    ASSERT_NE(score, nullptr);
    // The panel shows the run's total, so it keeps 190 although the new level's own score is back
    // at 0.
    EXPECT_EQ(score->GetText(), L"190");
    run.play.Game().SaveScreenshot("time_throw_panel.png");
}

TEST(TimeThrowPlay, ARunEndingByTimeStoresItsScoreAndOffersTheRecordOnce)
{
    TimeThrowPlay run("5");
    run.BeginRun();
    CTimeThrowManager& m = run.play.Scene()->GetTimeThrowManager();
    // One of the three patches is placed, for 50 + 10 = 60 points. The level stays unfinished, so
    // the run can end by the clock alone.
    run.PlaceFromTape();
    ASSERT_TRUE(run.WindowShown("TimeThrowCompleteWindow", 8000));
    EXPECT_EQ(run.play.Game().Find("TimeThrowEndWindow"), nullptr) << "the time ran out: no level end";
    EXPECT_EQ(run.Text("TimeThrowCompleteWindow/result_1_value"), L"1")
        << "the level on which the time ran out";
    EXPECT_EQ(run.Text("TimeThrowCompleteWindow/result_3_value"), L"60");
    EXPECT_EQ(run.player->m_LastScore, 60);
    EXPECT_EQ(run.player->m_TimeThrowRecord, 60);
    EXPECT_TRUE(run.player->m_NewRecord);
    EXPECT_NE(run.SavedProfile().find("<time_throw_record value=\"60\""), std::string::npos);
    ASSERT_TRUE(run.WindowShown("timeThrowRecordWindow", 1000));
    EXPECT_EQ(run.Text("timeThrowRecordWindow/record_value"), L"60");
    ASSERT_TRUE(run.play.Game().ClickObject("timeThrowRecordWindow/ok_button"));
    // Gives the record window time to hide before the restart button of the window beneath it is
    // clicked.
    run.play.Game().StepFor(400, 40);

    // Restart: a fresh run on a clean tape, and no record window this time.
    run.player->m_TimeThrowRecord = 1000;
    ASSERT_TRUE(run.play.Game().ClickObject("TimeThrowCompleteWindow/restart_button"));
    run.StartLevel();
    EXPECT_EQ(m.m_LevelCounter, 1);
    EXPECT_EQ(m.GetAllScore(), 0);
    // Slots and queue together hold exactly the minimum of 3 patches, so none is left over from
    // the run before.
    EXPECT_EQ(run.play.Tape()->GetUsedSlots() + int(run.play.Tape()->GetQueue().size()), 3);
    EXPECT_FALSE(run.player->m_NewRecord) << "cleared as the run's first level loads";
    // Nothing is placed this time, so the clock runs out on a score of 0.
    ASSERT_TRUE(run.WindowShown("TimeThrowCompleteWindow", 8000));
    EXPECT_EQ(run.player->m_LastScore, 0);
    EXPECT_EQ(run.player->m_TimeThrowRecord, 1000) << "not beaten";
    EXPECT_FALSE(run.player->m_NewRecord);
    // A record window would need a moment to open; looking for it at once could miss one that was
    // still to come.
    run.play.Game().StepFor(600, 40);
    EXPECT_EQ(run.play.Game().Find("timeThrowRecordWindow"), nullptr);
}

TEST(TimeThrowPlay, TheTutorialComesOnTheRunsFirstLevelUntilItIsSeen)
{
    TimeThrowPlay run("60");
    // Undoes the constructor's setting: true means the tutorial has been seen, so false makes it
    // appear.
    run.player->m_ShowTimeThrowTutorial = false;
    run.BeginRun();
    CSceneQuiltoraGame* scene = run.play.Scene();
    CTutorialWindow* tutorial = scene->GetTutorialWindow();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(run.play.Panel()->IsClockStopped());
    // Two clicks bring the tutorial to step 2, with a pause before each for it to be ready. That
    // step is finished by placing a patch, not by another click.
    for (int click = 0; click < 2; ++click)
    {
        run.play.Game().StepFor(800, 40);
        run.play.Game().ClickAt(run.play.At(QOR::Vector(-450.0f, 200.0f, 0.0f)));
    }
    run.play.Game().StepFor(800, 40);
    ASSERT_EQ(tutorial->GetCurrentStep(), 2);
    run.PlaceFromTape();
    EXPECT_TRUE(tutorial->IsComplete());
    EXPECT_TRUE(run.player->m_ShowTimeThrowTutorial);
    // The ordinary tutorial has a flag of its own, which finishing this one must leave alone.
    EXPECT_FALSE(run.player->m_ShowTutorial);
    EXPECT_FALSE(run.play.Panel()->IsClockStopped());

    // The patch placed for the tutorial counts towards the level's three, so two more finish it.
    run.PlaceFromTape();
    run.PlaceFromTape();
    ASSERT_TRUE(run.WindowShown("TimeThrowEndWindow", 8000));
    ASSERT_TRUE(run.play.Game().ClickObject("TimeThrowEndWindow/next_level_button"));
    run.StartLevel();
    EXPECT_EQ(scene->GetTutorialWindow(), nullptr) << "not on a later level";
}

TEST(TimeThrowPlay, TheMultiplierRisesWithQuickPlacementsAndStepsBackWhenTheWaitRunsOut)
{
    // The waits below add up to 27 seconds, well within this clock, so the run does not end
    // midway.
    TimeThrowPlay run("60");
    run.BeginRun();
    CTimeThrowManager& m = run.play.Scene()->GetTimeThrowManager();
    CDownPanel* panel = run.play.Panel();
    // Lowered from the configured 5, so that two rises reach the top and the next placement shows
    // the cap.
    m.m_MaxMultiplier = 3;
    panel->SetTotal(100); // room for every placement of the table
    struct Step
    {
        DWORD waitMs;   // before the placement
        int points;     // it scores
        int multiplier; // afterwards
    };
    // Waiting time 4 s; 10 points a multiplier step over 50.
    const Step steps[] = {
        {0, 60, 1},                   // the first only starts the chain
        {1000, 60, 2},                // quick: scores, then rises
        {1000, 70, 3}, {1000, 80, 3}, // at the top
        {4500, 70, 2},                // the wait ran out once: one step back, and a new wait began
        {9000, 60, 1},                // two waits more: back to the floor, and no lower
        {1000, 60, 2},                // quick again
        {1000, 70, 3}, {8500, 60, 1}, // a step back for each waiting time that passed
    };
    const int lostBefore = run.play.PlayCount("star_lost");
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.waitMs);
        run.play.Game().StepFor(s.waitMs, 20);
        const int before = m.GetAllScore();
        // Calls the panel directly, without dragging patches, so the time between placements is
        // exactly the wait in the table.
        panel->AddPlacedPatch();
        EXPECT_EQ(m.GetAllScore() - before, s.points);
        EXPECT_EQ(m.m_Multiplier, s.multiplier);
        EXPECT_EQ(panel->GetMultiplierShown(), s.multiplier);
    }
    // One star is lost in the 4500 ms wait (3 to 2), one in the 9000 ms wait (2 to 1) and two in
    // the 8500 ms wait (3 to 1). The second expiry at the floor in the 9000 ms wait plays no
    // sound.
    EXPECT_EQ(run.play.PlayCount("star_lost") - lostBefore, 4);
    // Lets the pointer finish its slide before its position is compared.
    run.play.Game().StepFor(1200, 40);
    QOR::CBaseObject* pointer = panel->GetMultiplierPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_NEAR(pointer->GetPosition().x, -120.0f, 0.5f) << "the pointer stands at x1";
}
} // namespace
