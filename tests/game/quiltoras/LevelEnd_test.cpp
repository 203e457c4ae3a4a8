// The end of a level as a player meets it: the final effect and the panel's
// end sequence join once, the result is merged into the saved profile once,
// trophy windows come before the end window, and the end window leads on:
// to the next level, or after the last level to the map through the "end"
// cut-scene.
#include "PlayDriver.h"

#include "QOR/gui/CClip.h"
#include "QOR/scene/CBaseScene.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CTrophyWindow.h"
#include "quiltoras/GameMusic.h"

#include <gtest/gtest.h>

namespace
{
using namespace quiltoras;
using qortest::FixtureLevel;
using qortest::PlayDriver;

// A map of the test's own while the real one is not part of the game.
class StandInMap : public QOR::CBaseScene
{
public:
    explicit StandInMap(const std::string& name) : QOR::CBaseScene(name) {}
};

FixtureLevel Level(int number, int patchCount)
{
    FixtureLevel level;
    level.number = number;
    level.folder = 300 + number;
    level.material = "cloth";
    level.columns = 3;
    level.rows = 1;
    level.patchCount = patchCount;
    level.time = 90.0f;
    return level;
}

struct EndPlay : PlayDriver
{
    explicit EndPlay(const std::vector<FixtureLevel>& levels,
                     const std::vector<std::vector<std::string>>& settings = {},
                     const std::vector<std::pair<std::string, std::string>>& files = {})
        : PlayDriver(levels, settings, files)
    {
        Game().Engine().m_SceneManager.RegisterScene<StandInMap>("scene_map");
        slot = CreatePlayer(L"Tess");
    }
    CQuiltorasPlayer* Saved(std::unique_ptr<QOR::CPlayerManager>& store)
    {
        store = Game().SavedProfiles();
        return dynamic_cast<CQuiltorasPlayer*>(store->GetSlot(slot));
    }
    std::string Top()
    {
        QOR::CBaseScene* top = Game().TopScene();
        return top ? top->GetName() : "";
    }
    int slot = -1;
};

TEST(LevelEnd, APlayFromTheStartWindowToTheEndWindowIsSavedInTheProfile)
{
    EndPlay play({Level(2, 3), Level(3, 3)});
    ASSERT_GE(play.slot, 0);
    play.LoadAndPlay(2);
    // One wrong drop and one hint on the way.
    const int wrong = play.TakeAndDrop(0, {-400, 150, 0});
    play.Game().ClickObject("tape_container/Tape/hint_button");
    play.MoveTablePatch(wrong, play.PlaceOnScreen(wrong));
    play.PlaceAll();
    ASSERT_EQ(play.CountInState(PATCH_SETTLED), 3);

    ASSERT_GE(play.AnswerUpToEndWindow(), 1); // at least the first completed level's trophy
    CSceneQuiltoraGame* scene = play.Scene();
    EXPECT_EQ(scene->GetState(), SCENE_SETTLED);
    EXPECT_TRUE(scene->IsEffectDone());
    const CLevelResult result = scene->GetLevelResult();
    EXPECT_EQ(result.m_Stars, 2);
    EXPECT_EQ(result.m_Mistakes, 1);
    EXPECT_EQ(result.m_Hints, 1);
    EXPECT_EQ(result.m_Placed, 3);
    EXPECT_EQ(result.m_LongestRun, 3);

    std::unique_ptr<QOR::CPlayerManager> store;
    CQuiltorasPlayer* saved = play.Saved(store);
    ASSERT_NE(saved, nullptr);
    const CLevelResult& stored = saved->m_LevelResults.at(2);
    EXPECT_EQ(stored.m_Stars, 2);
    EXPECT_EQ(stored.m_Time, result.m_Time);
    EXPECT_EQ(stored.m_Mistakes, 1);
    EXPECT_EQ(stored.m_Hints, 1);
    EXPECT_EQ(saved->m_PutPatchesCount, 3);
    EXPECT_EQ(saved->m_HintUseCount, 1);
    // Announced trophies are marked at once and reach the file with the next save.
    EXPECT_TRUE(GetCurrentPlayer()->m_Trophies.at(0)->m_Taken);

    // "next" on a level before the last goes on to the following level.
    ASSERT_TRUE(play.ClickInWindow("EndLevelWindow", "next_level_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.StartWindowShown(); }, 5000, 40));
    EXPECT_EQ(play.Scene()->GetLevelNumber(), 3);
    EXPECT_EQ(play.Scene()->GetLevelResult().m_Stars, 0);
}

TEST(LevelEnd, NextOnTheLastLevelGoesToTheMapThroughTheEndCutScene)
{
    EndPlay play({Level(2, 2), Level(3, 2)});
    play.LoadAndPlay(3);
    play.PlaceAll();
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    ASSERT_TRUE(play.ClickInWindow("EndLevelWindow", "next_level_button"));
    CSceneQuiltoraGame* scene = play.Scene();
    ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_CUT_SCENE; }, 3000, 40));
    EXPECT_NE(scene->GetChild("end"), nullptr);
    EXPECT_FALSE(scene->GetWorkspace()->IsVisible());
    EXPECT_FALSE(scene->GetTapeContainer()->IsVisible());
    EXPECT_EQ(GetPlayingGameMusic(), 0);
    play.Game().Host().Post(WM_ACTIVATEAPP, 1);
    play.Game().Step();
    EXPECT_EQ(play.Game().Find("PauseWindow"), nullptr);
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Top() == "scene_map"; }, 60000, 40));
    EXPECT_EQ(g_LevelScene, nullptr);
}

TEST(LevelEnd, TheEndCutSceneNeverFollowsThePausesMenuOrAReplay)
{
    EndPlay play({Level(2, 2), Level(3, 2)});
    // The pause window's way to the map from the unfinished last level.
    play.LoadAndPlay(3);
    ASSERT_TRUE(play.Game().ClickObject("tape_container/Tape/menu_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow", "menu_button"));
    ASSERT_TRUE(play.ClickInWindow("PauseWindow/GoToMenuConfirm", "yes"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Top() == "scene_map"; }, 5000, 40));

    // A replay of the last level, already completed once in this profile.
    CQuiltorasPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    player->m_LevelResults.at(3).m_Stars = 1;
    play.Game().Engine().m_SceneManager.CloseScene("scene_map");
    play.Game().Engine().m_SceneManager.ShowScene("scene_quiltora_game");
    play.Game().Step();
    play.LoadAndPlay(3);
    play.PlaceAll();
    ASSERT_GE(play.AnswerUpToEndWindow(), 0);
    ASSERT_TRUE(play.ClickInWindow("EndLevelWindow", "next_level_button"));
    ASSERT_TRUE(play.Game().StepUntil([&] { return play.Top() == "scene_map"; }, 5000, 40));
}
} // namespace

namespace
{
// An ivy of the given length, so the effect ends before or after the panel.
std::string Ivy(float seconds)
{
    return "<clips><animation id=\"ivy\" time=\"" + std::to_string(seconds) +
           "\"><movingPart name=\"leaf\" texture=\"star_green\" centerX=\"28\" centerY=\"28\">"
           "<key time=\"0\"/><key time=\"1\"/></movingPart></animation></clips>";
}

TEST(LevelEnd, TheEffectAndThePanelJoinInEitherOrderAndTheResultIsMergedOnce)
{
    for (float ivy : {0.1f, 9.0f})
    {
        EndPlay play({Level(2, 3)}, {}, {{"animation/quiltora_final_effect.xml", Ivy(ivy)}});
        play.LoadAndPlay(2);
        play.PlaceAll();
        CSceneQuiltoraGame* scene = play.Scene();
        ASSERT_TRUE(play.Game().StepUntil([&] { return scene->GetState() == SCENE_SETTLED; }, 20000, 40))
            << ivy;
        // A short ivy has ended by the settle; a long one is still growing.
        EXPECT_EQ(scene->IsEffectDone(), ivy < 1.0f) << ivy;
        EXPECT_EQ(scene->IsLevelFinished(), ivy < 1.0f) << ivy;
        ASSERT_GE(play.AnswerUpToEndWindow(), 0) << ivy;
        EXPECT_TRUE(scene->IsEffectDone());
        play.Game().StepFor(1000, 40);
        // Grown once, it stays grown behind the window.
        auto* grown = dynamic_cast<QOR::CClip*>(scene->GetFinalEffectContainer()->GetChild("Final_effect"));
        ASSERT_NE(grown, nullptr);
        EXPECT_TRUE(grown->IsVisible());
        EXPECT_TRUE(grown->IsStopped());
        EXPECT_FLOAT_EQ(grown->GetTime(), grown->GetDuration());
        std::unique_ptr<QOR::CPlayerManager> store;
        CQuiltorasPlayer* saved = play.Saved(store);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->m_PutPatchesCount, 3) << ivy;
        EXPECT_EQ(GetCurrentPlayer()->m_PutPatchesCount, 3) << ivy;
        int endWindows = 0;
        for (QOR::CBaseObject* child : scene->GetChildren())
            endWindows += child->GetName() == "EndLevelWindow" ? 1 : 0;
        EXPECT_EQ(endWindows, 1) << ivy;
    }
}

TEST(LevelEnd, TwoTrophiesEarnedTogetherOpenTwoWindowsBeforeTheEndWindow)
{
    const char* trophies =
        R"(<trophies close_image="images/trophy/closed.png">
             <object type="level_complete" value="1" name="trophy_0_name" description="trophy_0_description" image="images/trophy/trophy_0.png"/>
             <object type="put_patches" value="2" name="trophy_5_name" description="trophy_5_description" image="images/trophy/trophy_5.png"/>
           </trophies>)";
    EndPlay play({Level(2, 2)}, {{"trophy_count", "int", "2"}},
                 {{"xml/screens/quiltora/trophy.xml", trophies}});
    CQuiltorasPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_Trophies.size(), 2u);
    play.LoadAndPlay(2);
    play.PlaceAll();
    std::vector<int> order;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(play.Game().StepUntil([&] { return play.WindowShown("TrophyWindow"); }, 15000, 40)) << i;
        EXPECT_FALSE(play.WindowShown("EndLevelWindow"));
        auto* window = dynamic_cast<CTrophyWindow*>(play.Game().Find("TrophyWindow"));
        ASSERT_NE(window, nullptr);
        order.push_back(window->m_TrophyIndex);
        EXPECT_TRUE(player->m_Trophies.at(std::size_t(window->m_TrophyIndex))->m_Taken);
        ASSERT_TRUE(play.ClickInWindow("TrophyWindow", "ok_button"));
        play.Game().StepFor(400, 40);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_TRUE(play.Game().StepUntil([&] { return play.WindowShown("EndLevelWindow"); }, 3000, 40));
    EXPECT_EQ(play.Game().Find("TrophyWindow"), nullptr);
}
} // namespace
