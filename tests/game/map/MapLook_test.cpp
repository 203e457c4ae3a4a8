// What the map shows: the data's own map opens cleanly, and markers, stars
// and arrows are drawn where the layout puts them (the screenshots are kept
// under the build's "screenshots" folder for looking at).
#include "MapFixture.h"
#include "QOR/gui/CButtonObject.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;

uint32_t DrawnPixel(GameHarness& game, POINT at)
{
    game.Engine().m_DrawFlag = 1.0f;
    game.Engine().Render();
    return game.PixelAt(at);
}

// Whether the object is what shows at a point of its box: the frame there
// changes when it is hidden.
bool DrawnAt(GameHarness& game, QOR::CBaseObject* object, int dx = 0, int dy = 0)
{
    POINT at = game.CentreOf(object);
    at.x += dx;
    at.y += dy;
    const uint32_t shown = DrawnPixel(game, at);
    object->SetVisible(false);
    const uint32_t hidden = DrawnPixel(game, at);
    object->SetVisible(true);
    return shown != hidden;
}

TEST(MapLook, TheDataSetsMapOpensWithoutAComplaint)
{
    GameHarness game;
    const std::string printed = qortest::Printed(
        [&]
        {
            ASSERT_NE(maptest::StartOnMap(game), nullptr);
            game.StepFor(700, 40);
        });
    EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Map "), std::string::npos) << printed;
    EXPECT_FALSE(game.SaveScreenshot("map").empty());
}

TEST(MapLook, MarkersStarsAndArrowsAreDrawnWhereTheLayoutPutsThem)
{
    GameHarness game;
    // A strip narrow enough that levels 1 to 6 share the first screen.
    maptest::UseMapOfLevels(game, 30, 6144);
    maptest::UseProbeScenes(game);
    game.SetStartScene("scene_title");
    game.Start();
    quiltoras::CQuiltorasPlayer& player = maptest::PlayerWithStars(game, {3, 2, 1});
    for (auto& [level, done] : player.m_Destructions)
        done = true;
    game::CSceneMap* map = maptest::OpenMap(game);
    ASSERT_NE(map, nullptr);
    game.StepFor(700, 40);
    ASSERT_FALSE(game.SaveScreenshot("map_30_levels").empty());
    // From the start of the strip, where levels 1 to 6 are in view.
    map->JumpToLevel(1);
    game.Step();

    auto button = [&](int level)
    {
        const std::string name = "level_" + std::to_string(level);
        return dynamic_cast<QOR::CButtonObject*>(
            game.Find("scene_map/map/container_level_buttons/" + name + "/" + name));
    };
    // Below the number, inside the round button.
    for (int level : {1, 2, 3, 5})
        EXPECT_TRUE(DrawnAt(game, button(level), 0, 18)) << level;
    EXPECT_EQ(button(5)->GetState(), QOR::CButtonObject::STATE_DISABLED);
    EXPECT_NE(button(3)->GetState(), QOR::CButtonObject::STATE_DISABLED);
    // The current level shows the lit marker in place of its button.
    EXPECT_TRUE(DrawnAt(game, game.FindAnywhere("animated_object"), 0, 18));
    EXPECT_FALSE(DrawnAt(game, button(4), 0, 18));

    int stars = 0;
    for (QOR::CBaseObject* child : game.Find("scene_map/map/container_label")->GetChildren())
        if (child->GetName() == "star")
        {
            ++stars;
            EXPECT_TRUE(DrawnAt(game, child)) << stars;
        }
    EXPECT_EQ(stars, 6);

    // At the start of the strip only the arrow towards the rest shows.
    QOR::CBaseObject* left = game.Find("scene_map/left_arrow");
    QOR::CBaseObject* right = game.Find("scene_map/right_arrow");
    EXPECT_TRUE(DrawnAt(game, right));
    EXPECT_FALSE(left->IsVisible());

    map->JumpToLevel(14);
    game.Step();
    ASSERT_FALSE(game.SaveScreenshot("map_30_levels_middle").empty());
    EXPECT_TRUE(DrawnAt(game, left));
    EXPECT_TRUE(DrawnAt(game, button(14), 0, 18));
}
} // namespace
