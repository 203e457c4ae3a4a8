// What the map shows: the data's own map opens cleanly, and markers and
// arrows are drawn where the layout puts them (the screenshots are kept under
// the build's "screenshots" folder for looking at).
#include "MapFixture.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;

struct Rgb
{
    int r, g, b;
};

Rgb PixelOf(GameHarness& game, QOR::CBaseObject* object)
{
    const uint32_t argb = game.PixelAt(game.CentreOf(object));
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

bool IsGrey(Rgb c)
{
    return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 16;
}

TEST(MapLook, TheDataSetsMapOpensWithoutAComplaint)
{
    GameHarness game;
    const std::string printed = qortest::Printed(
        [&]
        {
            ASSERT_NE(maptest::StartOnMap(game), nullptr);
            game.StepFor(700);
        });
    EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Map "), std::string::npos) << printed;
    EXPECT_FALSE(game.SaveScreenshot("map").empty());
}

TEST(MapLook, MarkersAndArrowsAreDrawnWhereTheLayoutPutsThem)
{
    GameHarness game;
    maptest::UseMapOfLevels(game, 30);
    game::CSceneMap* map = maptest::StartOnMap(game);
    ASSERT_NE(map, nullptr);
    game.StepFor(700);
    ASSERT_FALSE(game.SaveScreenshot("map_30_levels").empty());

    // The current level's lit marker, locked levels' grey buttons.
    auto marker = [&](int level)
    {
        const std::string name = "level_" + std::to_string(level);
        return game.Find("scene_map/map/container_level_buttons/" + name + "/" + name);
    };
    const Rgb current = PixelOf(game, marker(1));
    EXPECT_GT(current.r, current.g + 40);
    EXPECT_GT(current.g, current.b);
    for (int level = 2; level <= 4; ++level)
        EXPECT_TRUE(IsGrey(PixelOf(game, marker(level)))) << level;

    // At the start of the strip only the arrow towards the rest shows.
    QOR::CBaseObject* left = game.Find("scene_map/left_arrow");
    QOR::CBaseObject* right = game.Find("scene_map/right_arrow");
    const Rgb arrow = PixelOf(game, right);
    EXPECT_GT(arrow.r, 180);
    EXPECT_LT(arrow.b, 120);
    EXPECT_FALSE(left->IsVisible());

    map->JumpToLevel(14);
    game.StepFor(100);
    ASSERT_FALSE(game.SaveScreenshot("map_30_levels_middle").empty());
    EXPECT_TRUE(left->IsVisible());
    EXPECT_TRUE(IsGrey(PixelOf(game, marker(14))));
}
} // namespace
