// The map over a player's progress: stars and locked levels, the scenery
// clearings of newly completed levels played in level order and saved one by
// one, the scroll back, and the final message after the last level.
#include "MapFixture.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/video/CVideoObject.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using maptest::ProbeScene;
using qortest::GameHarness;

// Whole frames of the engine's longest step, to get through seconds quickly.
const DWORD kFrame = 40;

// Finds the marker through its full path, since the button inside has the same name.
QOR::CBaseObject* Marker(GameHarness& game, int level)
{
    return game.Find("scene_map/map/container_level_buttons/level_" + std::to_string(level));
}

// The level must be on the map: the marker is used without a check for null.
QOR::CBaseObject* ButtonOf(GameHarness& game, int level)
{
    return Marker(game, level)->GetChild("level_" + std::to_string(level));
}

// Gives null for a name that is not on the strip, which a test uses to show that a video was never
// created.
QOR::CBaseObject* StripChild(GameHarness& game, const std::string& name)
{
    return game.Find("scene_map/map/" + name);
}

// Scenery is cleared by fading and not by removal, so 0 means gone and 255 fully there. The object
// itself must exist.
int AlphaOf(GameHarness& game, const std::string& name)
{
    return StripChild(game, name)->GetColor().a;
}

// A map of six levels from the data's recipe, the title and the level scene
// stood in for, and the game started on the title.
void Prepare(GameHarness& game, int levels = 6)
{
    // All of this happens before the game starts, and tests that write further resources do so
    // between Prepare and Start as well.
    maptest::UseMapOfLevels(game, levels);
    maptest::UseProbeScenes(game);
    game.SetStartScene("scene_title");
}

// Clearings of levels 2 (a video; its sky goes) and 4 (fog lifts off a
// garden, with a sound of its own that a clearing without a video does not
// play), over the six-level map's scenery.
const char* const kClearingsTwoAndFour =
    "<root>"
    "<object level=\"2\" x=\"-300\"><video name=\"video_clear_6\" sound=\"map_sky_cleared\"/>"
    "<sky><object name=\"cloud_last\"/></sky></object>"
    "<object level=\"4\" x=\"-1200\"><video sound=\"star_take\"/>"
    "<hide><object name=\"fog_1\"/></hide><show><object name=\"garden_1\"/></show></object>"
    "</root>";

// The current level is the first one without stars. When all levels have stars, it stays at the
// last.
TEST(CSceneMapProgress, StarredLevelsShowTheirStarsAndTheFirstOpenLevelCarriesTheMarker)
{
    struct Case
    {
        int levels; // 0: the data set's own map
        std::vector<int> stars;
        int current;
    };
    // Ten starred levels make 11 the current one. In the map of eight each level has stars, so 8
    // remains current, and its five stars are to be shown as three.
    for (const Case& c : {Case{0, {3, 1, 2, 3, 2, 1, 3, 3, 2, 1}, 11}, Case{8, {2, 3, 1, 1, 2, 3, 3, 5}, 8}})
    {
        SCOPED_TRACE(c.current);
        GameHarness game;
        if (c.levels)
            maptest::UseMapOfLevels(game, c.levels);
        maptest::UseProbeScenes(game);
        game.SetStartScene("scene_title");
        game.Start();
        int levels = 0;
        game.Engine().m_Config.GetInt(levels, "levels_count");
        quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, c.stars);
        // With each clearing marked as played the map has nothing to act out and is ready as soon
        // as it opens.
        for (auto& [level, done] : player.m_Destructions)
            done = true;
        game::CSceneMap* map = maptest::OpenMap(game);
        ASSERT_NE(map, nullptr);
        ASSERT_FALSE(map->IsBusy());

        // Levels up to and including the current one can be clicked, those above it are locked.
        for (int level = 1; level <= levels; ++level)
            EXPECT_EQ(ButtonOf(game, level)->IsDisabled(), level > c.current) << level;
        // The current level's button is fully transparent because the animated marker stands in
        // its place; other open levels show theirs.
        EXPECT_EQ(ButtonOf(game, c.current)->GetColor().a, 0);
        EXPECT_EQ(ButtonOf(game, 1)->GetColor().a, 255);
        EXPECT_EQ(game.FindAnywhere("animated_object")->GetPosition(),
                  Marker(game, c.current)->GetPosition());

        std::size_t expected = 0;
        // Each level counts for at most three: the first case comes to 21 stars, the second to 18,
        // with its last level adding 3 and not 5.
        for (int stars : c.stars)
            expected += std::size_t(std::min(stars, 3));
        // The stars of all levels lie together in the shared label container, so they are counted
        // there and not marker by marker.
        std::size_t shown = 0;
        for (QOR::CBaseObject* child : game.Find("scene_map/map/container_label")->GetChildren())
            shown += child->GetName() == "star";
        EXPECT_EQ(shown, expected);

        game.StepFor(600, kFrame);
        ASSERT_FALSE(game.SaveScreenshot("map_stars_" + std::to_string(c.current)).empty());
        ASSERT_TRUE(game.ClickObject("scene_map/play_btn"));
        game.StepFor(800, kFrame);
        // The play button opens the current level, also when no level is left without stars.
        EXPECT_EQ(ProbeScene::s_Levels, std::vector<int>{c.current});
    }
}

TEST(CSceneMapDestructions, PendingClearingsPlayInLevelOrderEachSavedThenTheStripScrollsBack)
{
    GameHarness game;
    Prepare(game);
    // Replaces the data's own clearing list, so only levels 2 and 4 have anything to play.
    game.WriteResource("xml/screens/map/map_destroy_config.xml", kClearingsTwoAndFour);
    game.Start();
    quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 3, 2, 1});
    // Both levels with a clearing have stars already, so both start out as not yet played. Level 5
    // is the current one.
    ASSERT_EQ(player.m_Destructions, (std::map<int, bool>{{2, false}, {4, false}}));
    game::CSceneMap* map = maptest::OpenMap(game);
    ASSERT_NE(map, nullptr);

    // Level 2's clearing first, seen from its place at once; the controls are away.
    EXPECT_TRUE(map->IsBusy());
    // The first clearing's place, the x of its entry, is jumped to; only later places are reached
    // by gliding.
    EXPECT_EQ(map->GetStrip()->GetPosition().x, -300.0f);
    EXPECT_FALSE(game.Find("scene_map/map/container_level_buttons")->IsVisible());
    EXPECT_EQ(AlphaOf(game, "garden_1"), 0) << "shown scenery waits for its clearing";
    // The video is on the strip from the start but hidden until its step.
    auto* video = dynamic_cast<QOR::CVideoObject*>(StripChild(game, "video_clear_6"));
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->IsVisible());
    // The play counts are running totals, so later checks compare against these.
    const int skySounds = game.PlayCount("map_sky_cleared");
    const int hideSounds = game.PlayCount("map_destruction_hide");
    const int starSounds = game.PlayCount("star_take");
    // Clicked while the controls are away. The click itself goes through, but must open nothing,
    // which is checked once the controls are back.
    ASSERT_TRUE(game.ClickObject("scene_map/play_btn"));

    // After the pause the video plays with its sound and the sky goes at once.
    ASSERT_TRUE(game.StepUntil([&] { return video->IsVisible(); }, 1000, kFrame));
    EXPECT_EQ(game.PlayCount("map_sky_cleared"), skySounds + 1);
    game.Step(kFrame);
    EXPECT_EQ(AlphaOf(game, "cloud_last"), 0);
    // The mark is not set while the video still runs, so a clearing that has only begun still
    // counts as unplayed.
    EXPECT_FALSE(player.m_Destructions[2]);

    // It hides when it has run; then level 2 is saved as cleared.
    ASSERT_TRUE(game.StepUntil([&] { return player.m_Destructions[2]; }, 4000, kFrame));
    EXPECT_FALSE(video->IsVisible());
    EXPECT_TRUE(maptest::SavedAsCleared(game, 2));
    // Saving goes clearing by clearing: level 2 is stored before level 4 has begun.
    EXPECT_FALSE(maptest::SavedAsCleared(game, 4));

    // Level 4's place is reached by a glide of a second.
    ASSERT_TRUE(game.StepUntil([&] { return map->GetStrip()->GetPosition().x < -300.0f; }, 1000, kFrame));
    game.StepFor(400, kFrame);
    // Partway through the second the strip must be strictly between the two places, which tells a
    // glide from a jump.
    const float gliding = map->GetStrip()->GetPosition().x;
    EXPECT_LT(gliding, -300.0f);
    EXPECT_GT(gliding, -1200.0f);
    // The glide ends on the exact value, so comparing floats for equality is fine here.
    ASSERT_TRUE(game.StepUntil([&] { return map->GetStrip()->GetPosition().x == -1200.0f; }, 1000, kFrame));

    // Without a video: the patch's sound, whatever the entry says, and fades of 1.5 s.
    game.StepFor(3 * kFrame, kFrame);
    EXPECT_EQ(game.PlayCount("map_destruction_hide"), hideSounds + 1);
    EXPECT_EQ(game.PlayCount("star_take"), starSounds);
    // With the three frames before, at most about 720 of the fade's 1500 ms have gone by, so the
    // fog must be partly transparent.
    game.StepFor(600, kFrame);
    EXPECT_GT(AlphaOf(game, "fog_1"), 0);
    EXPECT_LT(AlphaOf(game, "fog_1"), 255);
    ASSERT_TRUE(game.StepUntil([&] { return player.m_Destructions[4]; }, 3000, kFrame));
    EXPECT_EQ(AlphaOf(game, "fog_1"), 0);
    EXPECT_EQ(AlphaOf(game, "garden_1"), 255);
    EXPECT_TRUE(maptest::SavedAsCleared(game, 4));
    // The last clearing is not the end of it: the map stays busy until the strip has scrolled
    // back.
    EXPECT_TRUE(map->IsBusy());

    // Back to the current level's page in a second; then the controls return.
    ASSERT_TRUE(game.StepUntil([&] { return !map->IsBusy(); }, 2000, kFrame));
    // Jumping to the current level's page must change nothing, which shows that the scroll ended
    // there without writing down the page's position.
    const float page = map->GetStrip()->GetPosition().x;
    map->JumpToLevel(5);
    EXPECT_EQ(map->GetStrip()->GetPosition().x, page);
    EXPECT_TRUE(game.Find("scene_map/map/container_level_buttons")->IsVisible());
    EXPECT_TRUE(ProbeScene::s_Levels.empty()) << "clicks wait for the controls";
    // The arrows fade in, so they are fully visible only some time after the map has stopped being
    // busy.
    EXPECT_TRUE(game.StepUntil([&] { return game.Find("scene_map/right_arrow")->GetColor().a == 255; }, 1800,
                               kFrame));
    // Levels 5 and 6 have no stars yet, so there is no final message.
    EXPECT_EQ(game.FindAnywhere("Confirm"), nullptr);

    // The current level's button is transparent but still takes the click at its place.
    game.ClickAt(game.CentreOf(ButtonOf(game, 5)));
    game.StepFor(800, kFrame);
    EXPECT_EQ(ProbeScene::s_Levels, std::vector<int>{5});
}

// A played clearing shows its end state from the first moment: hidden things gone, shown things
// there, no sound or fade to wait for.
TEST(CSceneMapDestructions, ClearingsPlayedBeforeAppearClearedAtOnce)
{
    GameHarness game;
    Prepare(game);
    game.WriteResource("xml/screens/map/map_destroy_config.xml", kClearingsTwoAndFour);
    game.Start();
    quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 3, 2, 1});
    // Set after the stars and before the map opens, as the map decides on opening what is still to
    // be played.
    player.m_Destructions = {{2, true}, {4, true}};
    game::CSceneMap* map = maptest::OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsBusy());
    EXPECT_EQ(AlphaOf(game, "cloud_last"), 0);
    EXPECT_EQ(AlphaOf(game, "fog_1"), 0);
    EXPECT_EQ(AlphaOf(game, "garden_1"), 255);
    // A video that has been played is not even created.
    EXPECT_EQ(StripChild(game, "video_clear_6"), nullptr);
    const float page = map->GetStrip()->GetPosition().x;
    // The map opens on the current level's page already, so this jump has nowhere to go.
    map->JumpToLevel(5);
    EXPECT_EQ(map->GetStrip()->GetPosition().x, page);
}

TEST(CSceneMapDestructions, TheLastLevelEndsWithTheFinalMessageOnceWithOrWithoutAClearingOfItsOwn)
{
    // With true, the list that comes with the six-level map is kept; with false, it is replaced by
    // one that has nothing for level 6.
    for (bool ownClearing : {true, false})
    {
        SCOPED_TRACE(ownClearing);
        GameHarness game;
        Prepare(game);
        if (!ownClearing)
            game.WriteResource("xml/screens/map/map_destroy_config.xml", kClearingsTwoAndFour);
        game.Start();
        quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 3, 3, 3, 3, 2});
        // Leaves at most the last level pending, so the map goes straight to the ending.
        for (auto& [level, done] : player.m_Destructions)
            done = level != 6;
        game::CSceneMap* map = maptest::OpenMap(game);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->IsBusy());

        // Twelve seconds of game time leave room for a clearing of the last level before its
        // message.
        ASSERT_TRUE(game.StepUntil([&] { return game.FindAnywhere("Confirm") != nullptr; }, 12000, kFrame));
        EXPECT_FALSE(map->IsBusy());
        // The last level is saved as cleared by the time the message appears, even without a
        // clearing of its own. This is what keeps the message from coming again.
        EXPECT_TRUE(maptest::SavedAsCleared(game, 6));
        auto* title = dynamic_cast<QOR::CLabelObject*>(game.FindAnywhere("Confirm")->GetChild("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText(), game.Engine().m_StringTable.GetString("final_title"));
        game.StepFor(400, kFrame);
        ASSERT_FALSE(game.SaveScreenshot(ownClearing ? "map_final" : "map_final_no_clearing").empty());

        // The next visit shows the map as it is.
        game.Engine().m_SceneManager.CloseScene("scene_map");
        game.Step(kFrame);
        map = maptest::OpenMap(game);
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->IsBusy());
        // Long enough for a second message to turn up if one were still due.
        game.StepFor(3000, kFrame);
        EXPECT_EQ(game.FindAnywhere("Confirm"), nullptr);
    }
}

TEST(CSceneMapDestructions, TheFinalMessageTakesTheMouseFromTheMapUnderIt)
{
    GameHarness game;
    Prepare(game);
    game.WriteResource("xml/screens/map/map_destroy_config.xml", kClearingsTwoAndFour);
    game.Start();
    quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 3, 3, 3, 3, 2});
    for (auto& [level, done] : player.m_Destructions)
        done = level != 6;
    game::CSceneMap* map = maptest::OpenMap(game);
    ASSERT_NE(map, nullptr);
    // The box exists before it has finished opening, so the wait is for its shown state and not
    // just for its presence. While there is no box the cast gives null and the wait goes on.
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            auto* box = dynamic_cast<QOR::CWindowObject*>(game.FindAnywhere("Confirm"));
            return box && box->GetState() == QOR::CWindowObject::STATE_SHOWN;
        },
        12000, kFrame));
    const float x = map->GetStrip()->GetPosition().x;

    // A drag beside the box and a rest at the screen's edge move nothing
    // (the strip ends at the last level, so both would scroll to the left).
    const POINT edge = game.ToWindow(QOR::Vector(-505.0f, -200.0f));
    game.Drag(game.ToWindow(QOR::Vector(-300.0f, 340.0f)), game.ToWindow(QOR::Vector(300.0f, 340.0f)));
    game.StepFor(500, kFrame);
    EXPECT_EQ(map->GetStrip()->GetPosition().x, x);
    game.Host().MouseMove(edge.x, edge.y);
    game.StepFor(500, kFrame);
    EXPECT_EQ(map->GetStrip()->GetPosition().x, x);
    // The drag must not leave a speed behind either, or the strip would move off once the box is
    // closed.
    EXPECT_EQ(map->GetGlideVelocity(), 0.0f);

    // Once it is answered the map is the mouse's again.
    ASSERT_TRUE(game.ClickObject("scene_map/Confirm/ok"));
    ASSERT_TRUE(game.StepUntil([&] { return game.FindAnywhere("Confirm") == nullptr; }, 2000, kFrame));
    // The click on the button took the mouse away from the edge. The same spot now scrolls the
    // strip, which proves that it was the box that held it still before.
    game.Host().MouseMove(edge.x, edge.y);
    game.StepFor(500, kFrame);
    EXPECT_GT(map->GetStrip()->GetPosition().x, x);
}

// A level of the profile without a clearing is reported and keeps its mark; a clearing whose video
// is unknown is reported but does the rest and counts as played; a clearing that the profile
// doesn't know is played and added without a message.
TEST(CSceneMapDestructions, ProfilesAndClearingListsThatDisagreeAreMadeTheBestOf)
{
    struct Case
    {
        const char* what;
        const char* clearings;
        std::map<int, bool> marks; // the profile's, as if saved by an older data set
        const char* said;          // or null
        std::map<int, bool> after;
    };
    const Case cases[] = {
        {"a profile level without a clearing",
         kClearingsTwoAndFour,
         {{2, true}, {3, false}, {4, true}},
         "Map has no clearing for a level of the profile! 3",
         {{2, true}, {3, false}, {4, true}}},
        {"a video without a description",
         "<root><object level=\"2\" x=\"-300\"><video name=\"video_gone\"/><sky><object "
         "name=\"cloud_last\"/></sky>"
         "</object></root>",
         {{2, false}},
         "Map clearing video has no description! video_gone",
         {{2, true}}},
        {"a clearing newer than the profile",
         kClearingsTwoAndFour,
         {{2, true}},
         nullptr,
         {{2, true}, {4, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameHarness game;
        Prepare(game);
        game.WriteResource("xml/screens/map/map_destroy_config.xml", c.clearings);
        game.Start();
        quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 3, 2, 1});
        // Overwrites the marks made along with the stars, so the profile and the clearing list
        // disagree as the case wants.
        player.m_Destructions = c.marks;
        game::CSceneMap* map = nullptr;
        // Captures both the opening and the clearings that follow, so a message is caught
        // whichever of the two prints it.
        const std::string printed = qortest::Printed(
            [&]
            {
                map = maptest::OpenMap(game);
                game.StepUntil([&] { return !map->IsBusy(); }, 12000, kFrame);
            });
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->IsBusy());
        // A case without a message makes no demand on what is printed.
        if (c.said)
        {
            EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        }
        EXPECT_EQ(player.m_Destructions, c.after);
        // This cloud belongs to level 2's clearing, which is played before or during the visit in
        // each case, so it must be gone at the end.
        EXPECT_EQ(AlphaOf(game, "cloud_last"), 0);
    }
}

// The clip's name does not follow the pattern of the data's own videos, so hiding it can't depend
// on the name.
TEST(CSceneMapDestructions, AClearingsVideoStaysHiddenUntilItsStepWhateverItsName)
{
    GameHarness game;
    Prepare(game);
    // The first clearing has no video and the second has one at another place, so the strip has to
    // glide there before the clip's turn comes.
    game.WriteResource("xml/screens/map/map_destroy_config.xml",
                       "<root><object level=\"2\" x=\"-300\"><hide><object name=\"fog_1\"/></hide></object>"
                       "<object level=\"4\" x=\"-1200\"><video name=\"clip_4\" sound=\"map_sky_cleared\"/>"
                       "<sky><object name=\"cloud_last\"/></sky></object></root>");
    // Describes the clip under its unusual name; without this entry the map would report the video
    // as having no description.
    game.WriteResource("xml/screens/map/map_video_config.xml",
                       "<root><object id=\"clip_4\" video=\"video/map_clear_2.ogv\" anchor=\"HS_UL\" "
                       "hot_spot=\"HS_UL\" x=\"1500\" y=\"200\"/></root>");
    game.Start();
    maptest::PlayerWithStars(game, {3, 3, 2, 1});
    game::CSceneMap* map = maptest::OpenMap(game);
    ASSERT_NE(map, nullptr);

    // Through the first clearing and the glide past the clip's place.
    QOR::CBaseObject* clip = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            clip = StripChild(game, "clip_4");
            return clip != nullptr;
        },
        6000, kFrame));
    // Looks at each frame until the strip arrives. The busy check ends the loop if the map
    // finishes without reaching the place.
    while (map->GetStrip()->GetPosition().x != -1200.0f && map->IsBusy())
    {
        EXPECT_FALSE(clip->IsVisible()) << map->GetStrip()->GetPosition().x;
        game.Step(kFrame);
    }
    // Only after the arrival and a short pause may the clip appear.
    ASSERT_TRUE(game.StepUntil([&] { return clip->IsVisible(); }, 1000, kFrame));
}
} // namespace
