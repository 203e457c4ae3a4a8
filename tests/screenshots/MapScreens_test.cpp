// The opening cut-scene and its skip question, the map at its start, in the
// middle and at the end, a level's picture under the pointer, and a clearing
// as it plays.
#include "Tour.h"

#include "map/CSceneMap.h"
#include "title/CSceneTitle.h"

namespace tour
{
namespace
{
class MapTour : public Tour
{
protected:
    // Returns null when the scene is missing or of another type, so callers check it. The result
    // of the wait is not checked: a map still busy after 20 seconds is returned all the same.
    game::CSceneMap* OpenMap()
    {
        Game().Engine().m_SceneManager.ShowScene("scene_map");
        Game().Step();
        auto* map = dynamic_cast<game::CSceneMap*>(Game().Find("scene_map"));
        if (map)
            Game().StepUntil([&] { return !map->IsBusy(); }, 20000, 40);
        Game().StepFor(1600, 40);
        return map;
    }
};

TEST_P(MapTour, TheOpeningCutSceneThenTheMapsStart)
{
    Begin();
    OpenTitle();
    ASSERT_TRUE(Click("play_btn"));
    ASSERT_TRUE(WaitShown("AddPlayerWindow"));
    Game().TypeText("Anna");
    ASSERT_TRUE(ClickIn("AddPlayerWindow", "create"));
    ASSERT_TRUE(Game().StepUntil(
        [&]
        {
            QOR::CBaseObject* label = Game().FindAnywhere("subtitleLabel");
            return label && label->IsVisible();
        },
        20000, 40));
    Game().StepFor(600, 40);
    Shot("cutscene_start");
    ASSERT_TRUE(Click("skip"));
    // The question window has the same name as the button that opened it; this waits until the
    // name leads to a shown window.
    ASSERT_TRUE(WaitShown("skip"));
    Shot("cutscene_skip_question");
    ASSERT_TRUE(ClickIn("skip", "yes"));
    ASSERT_TRUE(Game().StepUntil(
        [&] { return Game().TopScene() && Game().TopScene()->GetName() == "scene_map"; }, 5000, 40));
    Game().StepFor(2000, 40);
    Shot("map_start");
}

TEST_P(MapTour, MiddleWithALevelsPicture)
{
    Begin();
    // With 75 levels won, level 74 used below is among the completed ones.
    NewPlayer(L"Annabelle", 75);
    game::CSceneMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Shot("map_middle");
    QOR::CBaseObject* marker = Game().FindAnywhere("level_74");
    ASSERT_NE(marker, nullptr);
    const POINT at = Game().CentreOf(marker);
    // Only moves the pointer: the picture comes from hovering, without a click.
    Game().Host().MouseMove(at.x, at.y);
    Game().StepFor(800, 40);
    Shot("map_level_picture");

    // The pointer at the right edge scrolls the strip on.
    QOR::CBaseObject* arrow = Game().FindAnywhere("right_arrow");
    ASSERT_NE(arrow, nullptr);
    const POINT edge = Game().CentreOf(arrow);
    Game().Host().MouseMove(edge.x, edge.y);
    Game().StepFor(1500, 40);
    Shot("map_scrolled");
}

TEST_P(MapTour, AClearingAsItPlays)
{
    Begin();
    quiltoras::CQuiltorasPlayer* player = NewPlayer(L"Annabelle", 12);
    // NewPlayer marks the clearings of all won levels as seen; taking back the last one leaves the
    // map a clearing to play.
    player->m_Destructions[12] = false;
    // OpenMap is not used here, because it waits until the map is no longer busy and would miss
    // the clearing.
    Game().Engine().m_SceneManager.ShowScene("scene_map");
    Game().StepFor(2500, 40);
    Shot("map_clearing");
    Game().StepFor(2500, 40);
    Shot("map_clearing_later");
}

INSTANTIATE_TEST_SUITE_P(Locales, MapTour, testing::Values("en", "ru"), LocaleName);
} // namespace
} // namespace tour
