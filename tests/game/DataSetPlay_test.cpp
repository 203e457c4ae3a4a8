// The data set's own levels played through posted input: level 1 and the
// first turned level, each with its tutorial followed step by step, to their
// end windows; then a time-throw run over three levels of its pool.
#include "QOR/gui/CWindowObject.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "quiltoras/CTimeThrowManager.h"
#include "quiltoras/CTutorialWindow.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using namespace quiltoras;
using qortest::GameHarness;

constexpr DWORD kFrame = 40;

QOR::Vector Turned(const QOR::Vector& v, int degrees)
{
    const float r = float(degrees) * 3.1415927f / 180.0f;
    return QOR::Vector(v.x * std::cos(r) - v.y * std::sin(r), v.y * std::cos(r) + v.x * std::sin(r), 0);
}

class RealPlay
{
public:
    RealPlay()
    {
        game.SetStartScene("scene_quiltora_game");
        game.Start();
        game.Engine().m_PlayerManager.CreatePlayer(L"Dora");
        game.Step();
    }

    CSceneQuiltoraGame* Scene() { return g_LevelScene; }
    CTape* Tape() { return Scene()->GetTape(); }
    CTutorialWindow* Tutorial() { return Scene()->GetTutorialWindow(); }

    bool Shown(const std::string& name)
    {
        auto* window = dynamic_cast<QOR::CWindowObject*>(game.Find(name));
        return window && window->GetState() == QOR::CWindowObject::STATE_SHOWN;
    }
    bool WaitShown(const std::string& name, DWORD maxMs = 5000)
    {
        return game.StepUntil([&] { return Shown(name); }, maxMs, kFrame);
    }
    // A move that leaves a hovered object is taken by it: come over first.
    void Approach(POINT p)
    {
        game.Host().MouseMove(p.x + 3, p.y + 3);
        game.Step();
    }
    bool Click(const std::string& path)
    {
        QOR::CBaseObject* object = game.Find(path);
        if (!object)
            return false;
        Approach(game.CentreOf(object));
        return game.ClickObject(path);
    }
    bool WaitPlaying()
    {
        return game.StepUntil([&] { return Scene()->GetState() == SCENE_PLAYING; }, 3000, kFrame);
    }

    // The map's message for a level, up to play after the start window.
    void Load(int n)
    {
        Scene()->Init();
        Scene()->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&n)), nullptr);
        ASSERT_TRUE(WaitShown("StartLevelWindow"));
        ASSERT_TRUE(Click("StartLevelWindow/ok_button"));
    }

    // A patch of the tape onto its place. On a turned level the one nearest
    // the table's angle, the table turned the shorter way to it first.
    void PlaceFromTape()
    {
        int slot = 0, turns = 0;
        for (int i = 0; Scene()->IsTurnedLevel() && i < Tape()->GetUsedSlots(); ++i)
        {
            const int d = (Scene()->GetPatch(Tape()->GetSlotPatch(i))->GetAngle() -
                           Scene()->GetWorkspaceAngle() + 360) %
                          360 / 45;
            const int steps = d > 4 ? d - 8 : d;
            if (i == 0 || std::abs(steps) < std::abs(turns))
            {
                slot = i;
                turns = steps;
            }
        }
        const int id = Tape()->GetSlotPatch(slot);
        ASSERT_NE(id, -1);
        CPatch* patch = Scene()->GetPatch(id);
        for (; turns != 0; turns += turns > 0 ? -1 : 1)
        {
            ASSERT_TRUE(Click(turns > 0 ? "rotate_right_btn" : "rotate_left_btn"));
            ASSERT_TRUE(WaitPlaying());
        }
        ASSERT_EQ(Scene()->GetWorkspaceAngle(), Scene()->IsTurnedLevel() ? patch->GetAngle() : 0);
        const POINT from = game.CentreOf(Tape()->GetSlotObject(slot));
        const POINT to = game.ToWindow(Scene()->GetWorkspaceOrigin() +
                                       Turned(patch->GetPlacePosition(), Scene()->GetWorkspaceAngle()));
        // The move that leaves a hovered button or settled patch is taken by
        // it: the pointer comes over in two moves, and rests at the place
        // before the release.
        Approach(from);
        Approach(POINT{from.x - 3, from.y - 3});
        game.Host().MouseDown(from.x, from.y);
        game.Step();
        for (int i = 1; i <= 6; ++i)
        {
            game.Host().MouseMove(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
            game.Step();
        }
        game.Host().MouseMove(to.x + 1, to.y);
        game.Step();
        game.Host().MouseMove(to.x, to.y);
        game.Step();
        game.Host().MouseUp(to.x, to.y);
        game.StepFor(300, kFrame);
        ASSERT_EQ(patch->GetState(), PATCH_SETTLED) << "patch " << id;
    }

    // Each step of the open tutorial met by its goal, up to its end.
    void FollowTutorial()
    {
        ASSERT_TRUE(game.StepUntil([&] { return Tutorial() != nullptr; }, 2000, kFrame));
        CTutorialWindow* t = Tutorial();
        ASSERT_TRUE(
            game.StepUntil([&] { return t->GetState() == QOR::CWindowObject::STATE_SHOWN; }, 2000, kFrame));
        for (int guard = 0; guard < 20 && !t->IsComplete(); ++guard)
        {
            // Steps fade in; a click before that is not taken.
            game.StepFor(800, kFrame);
            ASSERT_FALSE(t->IsBusy());
            const int step = t->GetCurrentStep();
            switch (t->GetGoal(step))
            {
            case GOAL_PATCH:
            case GOAL_PATCH_ENABLE_HINT:
                PlaceFromTape();
                break;
            case GOAL_HINT:
                ASSERT_TRUE(Click("tape_container/Tape/hint_button"));
                break;
            default:
                // An empty spot of the table.
                game.ClickAt(game.ToWindow(QOR::Vector(-450.0f, 200.0f, 0.0f)));
                break;
            }
            if (t->IsComplete())
                break;
            ASSERT_NE(t->GetCurrentStep(), step) << "step " << step << " did not advance";
        }
        ASSERT_TRUE(t->IsComplete());
    }

    // Every trophy window answered until the end window opens.
    void AnswerTrophiesUntil(const std::string& endWindow)
    {
        for (DWORD waited = 0; waited < 20000 && !Shown(endWindow); waited += kFrame)
        {
            if (Shown("TrophyWindow"))
                ASSERT_TRUE(Click("TrophyWindow/ok_button"));
            else
                game.Step(kFrame);
        }
        ASSERT_TRUE(Shown(endWindow));
    }

    // What is left on the tape, then up to the end window.
    void PlayToEndWindow(const std::string& endWindow)
    {
        for (int guard = 0; guard < 60 && Tape()->GetUsedSlots() > 0; ++guard)
            ASSERT_NO_FATAL_FAILURE(PlaceFromTape());
        AnswerTrophiesUntil(endWindow);
    }

    GameHarness game;
};

// Each level in an engine of its own, so that the two can run side by side.
void PlayWithItsTutorial(int n, bool turned)
{
    RealPlay play;
    CQuiltorasPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    player->m_ShowTutorial = false;
    ASSERT_NO_FATAL_FAILURE(play.Load(n));
    EXPECT_EQ(play.Scene()->IsTurnedLevel(), turned);
    ASSERT_NO_FATAL_FAILURE(play.FollowTutorial());
    EXPECT_TRUE(player->m_ShowTutorial);
    ASSERT_NO_FATAL_FAILURE(play.PlayToEndWindow("EndLevelWindow"));
    EXPECT_EQ(play.Scene()->GetDownPanel()->GetPlaced(), play.Scene()->GetPatchCount());
    EXPECT_TRUE(play.Scene()->IsLevelFinished());
    EXPECT_GT(play.Scene()->GetLevelResult().m_Stars, 0);
    play.game.SaveScreenshot("data_set_level_" + std::to_string(n) + "_end.png");
}

TEST(DataSetPlay, LevelOneWithItsTutorialToItsEndWindow)
{
    PlayWithItsTutorial(1, false);
}

TEST(DataSetPlay, TheFirstTurnedLevelWithItsTutorialToItsEndWindow)
{
    PlayWithItsTutorial(25, true);
}

TEST(DataSetPlay, ATimeThrowRunPlaysThreeLevelsOfItsPool)
{
    RealPlay play;
    CQuiltorasPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    player->m_ShowTimeThrowTutorial = false;
    int minLevel = 0, maxLevel = 0, minPatches = 0;
    play.game.Engine().m_Config.GetInt(minLevel, "time_throw_min_level");
    play.game.Engine().m_Config.GetInt(maxLevel, "time_throw_max_level");
    play.game.Engine().m_Config.GetInt(minPatches, "time_throw_min_patches");

    play.Scene()->Init();
    play.Scene()->DispatchEvent(QOR::Event("load_time_throw_level", 0), nullptr);
    CTimeThrowManager& run = play.Scene()->GetTimeThrowManager();
    std::vector<int> levels;
    int score = 0;
    for (int k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE("time-throw level " + std::to_string(k));
        ASSERT_TRUE(play.WaitShown("TimeThrowStartWindow"));
        ASSERT_TRUE(play.Click("TimeThrowStartWindow/ok_button"));
        if (k == 1)
        {
            ASSERT_NO_FATAL_FAILURE(play.FollowTutorial());
            EXPECT_TRUE(player->m_ShowTimeThrowTutorial);
        }
        ASSERT_TRUE(play.WaitPlaying());
        EXPECT_TRUE(play.Scene()->IsTimeThrow());
        EXPECT_EQ(run.m_LevelCounter, k);
        EXPECT_FALSE(play.Scene()->IsTurnedLevel());
        EXPECT_GE(run.m_CurrentLevel, minLevel);
        EXPECT_LE(run.m_CurrentLevel, maxLevel);
        EXPECT_EQ(play.Scene()->GetPatchCount(), minPatches + k - 1);
        levels.push_back(run.m_CurrentLevel);
        ASSERT_NO_FATAL_FAILURE(play.PlayToEndWindow("TimeThrowEndWindow"));
        EXPECT_GT(run.m_AllScore, score);
        score = run.m_AllScore;
        if (k < 3)
        {
            ASSERT_TRUE(play.Click("TimeThrowEndWindow/next_level_button"));
        }
    }
    EXPECT_NE(levels[0], levels[1]);
    EXPECT_NE(levels[1], levels[2]);
    play.game.SaveScreenshot("data_set_time_throw_end.png");
}
} // namespace
