// The level map as a player uses it: clicks and drags in window pixels,
// gliding and edge scrolling, the hover picture, the cheat key, leaving for
// a level or the title, and layouts that lack some of their objects.
#include "MapFixture.h"
#include "QOR/gui/CAnimatedObject.h"
#include "map/CMapLevelImage.h"
#include "map/CMapMoveArrow.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{
using maptest::ProbeScene;
using qortest::GameHarness;

// A marker and the button inside it carry the same name, so the path ends in it twice: level 3 is
// found at "scene_map/map/container_level_buttons/level_3/level_3". With the name given once, the
// path leads to the marker, which some tests use for its place on the strip.
QOR::CBaseObject* ButtonOf(GameHarness& game, int level)
{
    const std::string name = "level_" + std::to_string(level);
    return game.Find("scene_map/map/container_level_buttons/" + name + "/" + name);
}

POINT Offset(POINT p, int dx, int dy = 0)
{
    return POINT{p.x + dx, p.y + dy};
}

// The step after the move gives the map one update with the pointer at its new place. Callers that
// need the pointer moved without an update use the host directly.
void MoveTo(GameHarness& game, POINT p)
{
    game.Host().MouseMove(p.x, p.y);
    game.Step();
}

// Press at from, one move to to, then the release handled without an update.
void DragAndRelease(GameHarness& game, POINT from, POINT to)
{
    MoveTo(game, from);
    game.Host().MouseDown(from.x, from.y);
    game.Step();
    MoveTo(game, to);
    game.Host().MouseUp(to.x, to.y);
    // Dispatching without a step lets the caller read the glide velocity as the release left it,
    // before an update can change it.
    game.Host().DispatchAll();
}

// Places the strip directly, without a drag or a glide, and changes x alone so that its height and
// depth stay as the layout set them.
void SetStripX(game::CSceneMap* map, float x)
{
    QOR::Vector at = map->GetStrip()->GetPosition();
    at.x = x;
    map->GetStrip()->SetPosition(at);
}

float StripX(game::CSceneMap* map)
{
    return map->GetStrip()->GetPosition().x;
}

// Tries the last travel that counts as a click and the first that does not, in both directions.
// The press lands on the button of level 1, so the same gesture must either open that level or
// only move the strip.
TEST(CSceneMap, AReleaseWithinFivePixelsIsAClickAndAFartherOneAGlide)
{
    struct Case
    {
        int travel;
        bool click;
    };
    for (Case c : {Case{5, true}, Case{-5, true}, Case{6, false}, Case{-6, false}})
    {
        SCOPED_TRACE(c.travel);
        // A click closes the map, so every case needs a game of its own.
        GameHarness game;
        maptest::UseMapOfLevels(game, 6);
        maptest::UseProbeScenes(game);
        game::CSceneMap* map = maptest::StartOnMap(game);
        ASSERT_NE(map, nullptr);
        // At x = 0 the strip is at its end and could not follow a drag to the right. Starting at
        // -40 leaves room both ways: a travel of 6 would bring it to -34.
        SetStripX(map, -40.0f);
        game.Step();
        const POINT at = game.CentreOf(ButtonOf(game, 1));

        DragAndRelease(game, at, Offset(at, c.travel));
        // A click must leave no speed behind. For a glide the sign must match the drag: a travel
        // of -6 needs a negative velocity, a travel of 6 must not give one.
        if (c.click)
            EXPECT_EQ(map->GetGlideVelocity(), 0.0f);
        else
            EXPECT_EQ(map->GetGlideVelocity() < 0.0f, c.travel < 0) << map->GetGlideVelocity();
        // The level is handed over only after the fade, so the results are read once there was
        // time for it to end.
        game.StepFor(700, 40);

        if (c.click)
        {
            EXPECT_EQ(ProbeScene::s_Levels, std::vector<int>{1});
            EXPECT_EQ(ProbeScene::s_Senders, std::vector<std::string>{"scene_map"});
            EXPECT_EQ(maptest::MapScene(game), nullptr) << "the map closes";
        }
        else
        {
            EXPECT_TRUE(ProbeScene::s_Levels.empty());
            // A drag that began on a level button must not count as choosing that level, so the
            // map is not on its way out.
            EXPECT_FALSE(map->IsBusy());
        }
    }
}

// No probes are registered here: the real level scene has to open and take over the number the map
// passed to it.
TEST(CSceneMap, TheLevelSceneOpensOnTheLevelChosenOnTheMap)
{
    GameHarness game;
    ASSERT_NE(maptest::StartOnMap(game), nullptr);
    ASSERT_TRUE(game.ClickObject("scene_map/play_btn"));
    quiltoras::CSceneQuiltoraGame* level = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&]
        {
            // The cast gives null as long as the scene is not there, so the condition stays false
            // and the stepping goes on. The map must also be gone, since the hand-over is complete
            // only then.
            level = dynamic_cast<quiltoras::CSceneQuiltoraGame*>(game.Find("scene_quiltora_game"));
            return level != nullptr && maptest::MapScene(game) == nullptr;
        },
        1500, 40));
    EXPECT_EQ(level->GetLevelNumber(), 1);
}

// Press, move and release are handled in one dispatch with no step between them, so no time passes
// from which a speed could be worked out. The velocity must then be exactly zero.
TEST(CSceneMap, APressAndReleaseInOneTurnOfTheClockStartNoGlide)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    const POINT from = game.ToWindow(QOR::Vector(100.0f, 0.0f));
    MoveTo(game, from);
    game.Host().MouseDown(from.x, from.y);
    game.Host().MouseMove(from.x - 40, from.y);
    game.Host().MouseUp(from.x - 40, from.y);
    game.Host().DispatchAll();
    EXPECT_EQ(map->GetGlideVelocity(), 0.0f);
    game.StepFor(200);
    // The drag itself still counts: 40 pixels to the left take the strip from 0 to -40, and 200 ms
    // later it has not moved on.
    EXPECT_EQ(StripX(map), -40.0f);
}

// The strip's x runs from 0, where its left end shows, down to the lowest value, where its right
// end does. Neither a drag nor the glide after it may go beyond.
TEST(CSceneMap, DragsAndGlidesStopAtBothEndsOfTheStrip)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6, 6144);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    const float lowest = map->GetLowestStripX();
    // The lowest x is the strip's width less the 1024 visible, negated: 6144 gives -5120.
    ASSERT_EQ(lowest, -(6144.0f - 1024.0f));
    QOR::CBaseObject* left = game.Find("scene_map/left_arrow");
    QOR::CBaseObject* right = game.Find("scene_map/right_arrow");
    const POINT middle = game.ToWindow(QOR::Vector(0.0f, 100.0f));

    struct Case
    {
        float startX;
        int travel;
        float endX;
    };
    // Dragged past an end, then thrown against each end.
    for (Case c : {Case{0.0f, 300, 0.0f}, Case{lowest + 10.0f, -300, lowest}, Case{-150.0f, 100, 0.0f},
                   Case{lowest + 150.0f, -100, lowest}})
    {
        SCOPED_TRACE(c.startX);
        SetStripX(map, c.startX);
        DragAndRelease(game, middle, Offset(middle, c.travel));
        // The strip's place is final only when the glide has run out, so the velocity is awaited
        // before x is compared.
        EXPECT_TRUE(game.StepUntil([&] { return map->GetGlideVelocity() == 0.0f; }, 2000));
        EXPECT_EQ(StripX(map), c.endX);
        // The arrows are looked at one update after the strip has come to rest.
        game.Step();
        // An arrow is hidden when there is nothing left to scroll to on its side: the left one at
        // 0, the right one at the lowest x.
        EXPECT_EQ(left->IsVisible(), c.endX != 0.0f);
        EXPECT_EQ(right->IsVisible(), c.endX != lowest);
    }
}

TEST(CSceneMap, TheMouseAtAScreenEdgeScrollsTheStripUnlessItRestsOnTheButtonThere)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    float speed = 0.0f;
    // The speed comes from the game's own settings, so the limits below follow the data. At zero
    // no distance could satisfy both of them.
    game.Engine().m_Config.GetFloat(speed, "map_move_with_mouse_inertion");
    ASSERT_GT(speed, 0.0f);

    struct Case
    {
        const char* arrow;
        float x; // in the edge zone, away from the buttons
        const char* button;
        // The sign of the strip's movement: the left edge pushes the strip to the right, so x
        // grows, and the right edge makes it fall.
        float direction;
    };
    for (Case c :
         {Case{"left_arrow", -500.0f, "title_btn", 1.0f}, Case{"right_arrow", 500.0f, "play_btn", -1.0f}})
    {
        SCOPED_TRACE(c.arrow);
        auto* arrow = dynamic_cast<game::CMapMoveArrow*>(game.Find(std::string("scene_map/") + c.arrow));
        ASSERT_NE(arrow, nullptr);
        QOR::CBaseObject* over = arrow->GetChild("over");
        QOR::CBaseObject* normal = arrow->GetChild("normal");
        // Starts well away from x = 0, so that scrolling to the left is not cut short by the end
        // of the strip.
        SetStripX(map, -2000.0f);
        MoveTo(game, game.ToWindow(QOR::Vector(c.x, 0.0f)));
        int overChanges = 0;
        // Read after the step inside MoveTo, so the switch caused by the pointer's arrival is not
        // counted as a change.
        bool wasShown = over->IsVisible();
        for (int frame = 0; frame < 30; ++frame)
        {
            game.Step();
            // The comparison adds 1 for each frame in which the look differs from the frame
            // before, so a flickering arrow shows up in the count.
            overChanges += over->IsVisible() != wasShown;
            wasShown = over->IsVisible();
            EXPECT_FALSE(normal->IsVisible());
        }
        EXPECT_EQ(overChanges, 0) << "switched when the mouse came, not again";
        EXPECT_TRUE(over->IsVisible());
        // Multiplying by the direction makes the distance positive for both edges. Over these
        // frames it should be about half the configured speed: for a speed of 400, between 180 and
        // 220.
        const float moved = (StripX(map) + 2000.0f) * c.direction;
        EXPECT_GT(moved, speed * 0.45f);
        EXPECT_LT(moved, speed * 0.55f);

        // Resting on the edge's button: no scrolling, the normal look back.
        QOR::CBaseObject* button = game.Find(std::string("scene_map/") + c.button);
        const POINT onButton = game.CentreOf(button);
        // Goes 50 pixels from the button's centre towards the screen edge, so that the button and
        // not the distance from the edge is what stops the scrolling. The assertion after it makes
        // sure that the point is still on the button.
        MoveTo(game, POINT{c.direction > 0 ? onButton.x - 50 : onButton.x + 50, onButton.y});
        ASSERT_TRUE(button->IsContains(game.Engine().m_MousePos));
        // The strip may coast on for a while after the pointer has reached the button, so its
        // resting place is taken only at zero velocity.
        EXPECT_TRUE(game.StepUntil([&] { return map->GetGlideVelocity() == 0.0f; }, 1000));
        const float resting = StripX(map);
        game.StepFor(300);
        EXPECT_EQ(StripX(map), resting);
        EXPECT_TRUE(normal->IsVisible());
        EXPECT_FALSE(over->IsVisible());
    }
}

// The pointer's last place stays at the edge when it leaves the window there;
// the scrolling must not go on without it.
TEST(CSceneMap, EdgeScrollingStopsWhenThePointerLeavesTheWindow)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    SetStripX(map, -2000.0f);
    const POINT edge = game.ToWindow(QOR::Vector(500.0f, 0.0f));
    MoveTo(game, edge);
    game.StepFor(300);
    const float scrolled = StripX(map);
    // Shows that the scrolling was under way; without this, the stillness checked later would
    // prove nothing.
    EXPECT_LT(scrolled, -2000.0f);

    game.Host().Post(WM_MOUSELEAVE);
    EXPECT_TRUE(game.StepUntil([&] { return map->GetGlideVelocity() == 0.0f; }, 1000));
    const float resting = StripX(map);
    game.StepFor(1000);
    EXPECT_EQ(StripX(map), resting);
    // Rules out that the strip stopped merely because it had reached its end.
    EXPECT_GT(resting, map->GetLowestStripX());

    // Back over the window at the edge, it scrolls again.
    MoveTo(game, edge);
    game.StepFor(300);
    EXPECT_LT(StripX(map), resting);
}

TEST(CSceneMap, StripPiecesOutsideTheVisibleWidthAreHiddenAndAWideScreenShowsMore)
{
    struct Case
    {
        int desktopWidth; // 0: the window of 1024 x 768
        bool firstTileShown;
    };
    for (Case c : {Case{0, false}, Case{1366, true}})
    {
        SCOPED_TRACE(c.desktopWidth);
        GameHarness::Options options;
        // The windowed case runs on a larger desktop of 1920 x 1080. The wide case makes the
        // desktop itself 1366 x 768 and then fills it.
        options.engine.desktopWidth = c.desktopWidth ? c.desktopWidth : 1920;
        options.engine.desktopHeight = c.desktopWidth ? 768 : 1080;
        GameHarness game(options);
        maptest::UseMapOfLevels(game, 6);
        game::CSceneMap* map = maptest::StartOnMap(game);
        ASSERT_NE(map, nullptr);
        if (c.desktopWidth)
        {
            game.Engine().SetFullscreen(true);
            game.Step();
            // The extra width is shared by both sides: (1366 - 1024) / 2 = 171 pixels each. A tile
            // ending 76 pixels left of the layout's window is therefore still in view here, but
            // not in the window of 1024.
            ASSERT_EQ(game.Engine().m_DisplayMetrics.GetVisibleArea().x, 1366.0f);
        }
        // Scrolled by a drag so that the first tile's right edge is 76 px
        // left of the layout's window.
        SetStripX(map, -1090.0f);
        const POINT middle = game.ToWindow(QOR::Vector(0.0f, 100.0f));
        game.Drag(middle, Offset(middle, -10), 1);
        game.StepUntil([&] { return map->GetGlideVelocity() == 0.0f; }, 1000);
        // The drag alone gives -1100, and a glide may carry the strip a little further left, hence
        // a limit and not an exact value.
        ASSERT_LE(StripX(map), -1100.0f);
        EXPECT_EQ(game.Find("scene_map/map/tile_1")->IsVisible(), c.firstTileShown);
        EXPECT_TRUE(game.Find("scene_map/map/tile_2")->IsVisible());
        EXPECT_FALSE(game.Find("scene_map/map/tile_4")->IsVisible());
    }
}

// A level's marker should come to the middle of the 1024 visible pixels, which puts the strip at
// 512 less the marker's x. A marker at 1500 would need -988. Near the ends the result is held
// between the lowest x and 0.
TEST(CSceneMap, JumpingToALevelCentresItsMarkerWithinTheScrollLimitsOfAnyStrip)
{
    for (int width : {6144, 2560})
    {
        SCOPED_TRACE(width);
        GameHarness game;
        maptest::UseMapOfLevels(game, 12, width);
        game::CSceneMap* map = maptest::StartOnMap(game);
        ASSERT_NE(map, nullptr);
        const float lowest = -(float(width) - 1024.0f);
        ASSERT_EQ(map->GetLowestStripX(), lowest);
        auto markerX = [&](int level)
        {
            const std::string name = "level_" + std::to_string(level);
            return game.Find("scene_map/map/container_level_buttons/" + name)->GetPosition().x;
        };
        struct Case
        {
            int level;
            float x;
        };
        // Level 0 has no marker and leaves the strip at its start. Levels 1 and 12 lie too near
        // the ends to be centred. Level 2 depends on the strip's width: a marker at 300 would ask
        // for 212, which becomes 0.
        for (Case c : {Case{0, 0.0f}, Case{1, 0.0f}, Case{2, std::min(0.0f, 512.0f - markerX(2))},
                       Case{6, 512.0f - markerX(6)}, Case{12, lowest}})
        {
            SCOPED_TRACE(c.level);
            map->JumpToLevel(c.level);
            EXPECT_FLOAT_EQ(StripX(map), c.x);
        }
    }
}

TEST(CSceneMap, HoveringAnOpenLevelShowsItsPictureBesideItWithinTheScreen)
{
    GameHarness game;
    // This writes a level list too, so it has to come before the test's own list, which replaces
    // it.
    maptest::UseMapOfLevels(game, 6);
    // Entries outside the level table have no place in it.
    game.WriteResource(
        "xml/quiltora_levels/balance.xml",
        "<levels><level level_in_game=\"1\" id=\"1\"/><level level_in_game=\"99\" id=\"5\"/>"
        "<level level_in_game=\"-2\" id=\"6\"/><level level_in_game=\"2\" id=\"2\"/></levels>");
    game::CSceneMap* map = nullptr;
    // The complaints appear while the map is being opened, so the opening itself runs inside the
    // capture. 99 lies above the six levels and -2 below them.
    const std::string printed = qortest::Printed([&] { map = maptest::StartOnMap(game); });
    ASSERT_NE(map, nullptr);
    EXPECT_NE(printed.find("Level list names a level the map does not have! 99"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Level list names a level the map does not have! -2"), std::string::npos)
        << printed;

    auto* picture = dynamic_cast<game::CMapLevelImage*>(game.FindAnywhere("MapLevelImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsVisible());
    QOR::CBaseObject* marker = game.Find("scene_map/map/container_level_buttons/level_1");
    QOR::CBaseObject* button = ButtonOf(game, 1);
    // The cases move the marker, so its layout place is kept for those that need it.
    const QOR::Vector home = marker->GetPosition();

    // Picture 120 x 90, button 56 x 56, the gap and border offsets of the data.
    float gap = 0.0f, border = 0.0f;
    game.Engine().m_Config.GetFloat(gap, "map_small_image_btn_offset");
    game.Engine().m_Config.GetFloat(border, "map_small_image_border_offset");
    struct Case
    {
        const char* where;
        QOR::Vector marker; // strip place of the marker's centre
        float stripX;
        float x, y; // expected from the button's screen centre (bx, by), or on the border
        bool clampedLeft;
        bool below;
    };
    // Each case changes one thing: nothing, then the strip so that the button nears the left edge,
    // then the marker so that there is no room above it.
    for (Case c : {Case{"open ground", home, 0.0f, 0, 0, false, false},
                   Case{"at the left edge", home, -110.0f, 0, 0, true, false},
                   Case{"at the top", QOR::Vector(home.x, 60.0f, 0.0f), 0.0f, 0, 0, false, true}})
    {
        SCOPED_TRACE(c.where);
        marker->SetPosition(c.marker);
        SetStripX(map, c.stripX);
        game.Step();
        MoveTo(game, game.CentreOf(button));
        game.Step();
        ASSERT_TRUE(picture->IsVisible());
        EXPECT_EQ(picture->GetLevelPicture(), 1);
        // The button's own position is relative to its parents, and the marker and the strip both
        // move, so its place in the world is what the picture is compared with.
        const QOR::Vector at = QOR::Transform::GetWorldTransform(button->GetTransform()).position;
        const QOR::Vector shown = picture->GetPosition();
        // The screen's left edge is at -512. Half the picture's width and the border keep it
        // inside: with a border of 10, its centre stops at -442.
        EXPECT_FLOAT_EQ(shown.x, c.clampedLeft ? 60.0f - 512.0f + border : at.x);
        // The centres are half a button, the gap and half a picture apart: with a gap of 10, 28 +
        // 10 + 45 = 83. The picture is above the button by default and goes below it when the top
        // is too near.
        EXPECT_FLOAT_EQ(shown.y, c.below ? at.y + 28.0f + gap + 45.0f : at.y - (28.0f + gap + 45.0f));
    }

    // A locked level shows nothing, and leaving the buttons hides the picture.
    MoveTo(game, game.CentreOf(ButtonOf(game, 2)));
    game.Step();
    EXPECT_FALSE(picture->IsVisible());
    // -1 stands for no level, so the hidden picture does not keep the last one shown.
    EXPECT_EQ(picture->GetLevelPicture(), -1);
}

TEST(CSceneMap, LockedLevelsTakeNoClickAndClicksDuringTheFadeAreIgnored)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6);
    maptest::UseProbeScenes(game);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);

    // The current player has won nothing yet, so level 2 is still locked.
    game.ClickAt(game.CentreOf(ButtonOf(game, 2)));
    game.StepFor(800, 40);
    EXPECT_FALSE(map->IsBusy());
    EXPECT_TRUE(ProbeScene::s_Levels.empty());

    ASSERT_TRUE(game.ClickObject("scene_map/play_btn"));
    // The map is busy from the click on, not only once the level opens. That is what has to keep
    // out the two clicks that follow.
    EXPECT_TRUE(map->IsBusy());
    game.ClickAt(game.CentreOf(ButtonOf(game, 1)));
    game.ClickObject("scene_map/title_btn");
    game.StepFor(800, 40);
    // Exactly one entry shows that the second click did not ask for the level again.
    EXPECT_EQ(ProbeScene::s_Levels, std::vector<int>{1});
    EXPECT_EQ(game.Find("scene_title"), nullptr);
}

TEST(CSceneMap, TheTitleButtonStopsTheLevelMusicAndOpensTheTitle)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 6);
    maptest::UseProbeScenes(game);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    QOR::CSoundManager& sounds = game.Engine().m_SoundManager;
    // Counts how many of the four level tracks are playing, so that two at once would be noticed
    // as well as none.
    auto playing = [&]
    {
        int count = 0;
        for (int track = 1; track <= 4; ++track)
            count += sounds.IsPlaying("in_game_" + std::to_string(track));
        return count;
    };
    EXPECT_EQ(playing(), 1) << "the map keeps one level track going";

    ASSERT_TRUE(game.ClickObject("scene_map/title_btn"));
    game.StepFor(800, 40);
    EXPECT_NE(game.Find("scene_title"), nullptr);
    EXPECT_EQ(maptest::MapScene(game), nullptr);
    EXPECT_EQ(playing(), 0);
    EXPECT_TRUE(ProbeScene::s_Levels.empty());
}

TEST(CSceneMap, TheCheatKeyOpensEveryLevelOnlyWhenCheatsAreExactlyOnAndSavesNothing)
{
    // The setting is compared letter for letter: "True" must leave the cheat off.
    for (const char* cheats : {"true", "True"})
    {
        SCOPED_TRACE(cheats);
        GameHarness game;
        maptest::UseMapOfLevels(game, 6);
        game.SetConfig("cheats", "bool", cheats);
        game::CSceneMap* map = maptest::StartOnMap(game);
        ASSERT_NE(map, nullptr);
        const auto saved = [&]
        {
            std::size_t files = 0;
            for (const auto& e : std::filesystem::recursive_directory_iterator(game.Host().AppDataDir()))
                files += e.is_regular_file();
            return files;
        };
        // Counted after the map has opened, so that files written during the start are not taken
        // for the cheat's.
        const std::size_t before = saved();

        game.PressKey('S');
        const bool on = std::string(cheats) == "true";
        // Level 1 is open in either case, so only the levels from 2 on can show whether the key
        // worked.
        for (int level = 2; level <= 6; ++level)
            EXPECT_EQ(ButtonOf(game, level)->IsDisabled(), !on) << level;
        QOR::CBaseObject* marker = game.FindAnywhere("animated_object");
        // With everything open the current level moves to the last one, 6; otherwise it remains 1.
        const int current = on ? 6 : 1;
        EXPECT_EQ(marker->GetPosition(),
                  game.Find("scene_map/map/container_level_buttons/level_" + std::to_string(current))
                      ->GetPosition());
        // The animated marker stands in place of the current level's button, which is made fully
        // transparent. Level 1's button becomes visible again once the current level has moved on.
        EXPECT_EQ(ButtonOf(game, current)->GetColor().a, 0);
        EXPECT_EQ(ButtonOf(game, 1)->GetColor().a, on ? 255 : 0);
        EXPECT_EQ(saved(), before);
    }
}

TEST(CSceneMap, ALayoutLackingObjectsOrMarkersIsReportedAndTheMapStillWorks)
{
    struct Case
    {
        const char* missing; // an object id taken out of the layout
        // Some ids occur more than once. "level_4" is first the marker and then the button in it,
        // so 1 takes out the button alone; likewise the second "num_label" belongs to level 2 and
        // the second "over" to the right arrow.
        std::size_t which;   // of the objects with that id, in layout order
        const char* said;
    };
    for (Case c : {Case{"map", 0, "Map layout has no object! map"},
                   Case{"container_level_buttons", 0, "Map layout has no object! container_level_buttons"},
                   Case{"dark", 0, "Map layout has no object! dark"},
                   Case{"left_arrow", 0, "Map layout has no object! left_arrow"},
                   Case{"level_3", 0, "Map layout has no marker! level_3"},
                   Case{"level_4", 1, "Map marker has no button! level_4"},
                   Case{"num_label", 1, "Map marker has no number label! level_2"},
                   Case{"over", 1, "Map arrow right_arrow has no look! over"},
                   Case{nullptr, 0, "Map layout has no marker! level_8"}})
    {
        SCOPED_TRACE(c.said);
        GameHarness game;
        maptest::UseMapOfLevels(game, 6);
        maptest::UseProbeScenes(game);
        pugi::xml_document layout;
        // Loads the layout the fixture has just written for six levels, so the object is taken out
        // of that one.
        layout.load_file((game.Host().ResourcesDir() + "xml/screens/map/map.xml").c_str());
        if (c.missing)
        {
            pugi::xpath_node_set found =
                layout.select_nodes((std::string("//object[@id='") + c.missing + "']").c_str());
            ASSERT_GT(found.size(), c.which);
            pugi::xml_node node = found[c.which].node();
            // Removing a node takes everything inside it along, so the case without "map" also
            // loses the strip's tiles and markers.
            node.parent().remove_child(node);
        }
        else
            game.SetConfig("levels_count", "int", "8");
        std::ostringstream text;
        layout.save(text);
        // The changed layout has to be in place before the map is started, since it is read then.
        game.WriteResource("xml/screens/map/map.xml", text.str());

        // The capture covers a short play and not just the opening: a drag, the pointer in the
        // left edge zone and the play button. These use the strip, the arrows and the fade, any of
        // which may lack its object here.
        const std::string printed = qortest::Printed(
            [&]
            {
                maptest::StartOnMap(game);
                const POINT middle = game.ToWindow(QOR::Vector(0.0f, 100.0f));
                game.Drag(middle, Offset(middle, -200), 2);
                MoveTo(game, game.ToWindow(QOR::Vector(-500.0f, 0.0f)));
                game.StepFor(200, 40);
                game.ClickObject("scene_map/play_btn");
                game.StepFor(700, 40);
            });
        EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
        // A missing object must cost no more than its own part: the way from the play button to
        // the level still works in every case.
        EXPECT_EQ(ProbeScene::s_Levels, std::vector<int>{1}) << "play still starts the first open level";
    }
}
} // namespace
