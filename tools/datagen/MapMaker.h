#pragma once
#include <string>
#include <vector>

namespace datagen
{
// The level map as one recipe: the strip's size, the winding path the level
// markers follow, and the clearings with the scenery they fade. Everything
// the map's files hold is made from it and the number of levels, so that a
// different level count or strip gives a consistent layout, clearing list
// and video list.
struct MapScenery
{
    std::string name;  // the strip object, and its picture's file name
    std::string paint; // a picture kind
    float dx = 0.0f;   // upper-left corner from the level's marker
    float dy = 0.0f;
    int width = 0;
    int height = 0;
    unsigned seed = 0;
};

struct MapClearing
{
    std::string level; // a level number or "last"
    std::string video; // a video file, or empty
    std::string sound;
    float videoDx = 0.0f; // the video's centre from the level's marker
    float videoDy = 0.0f;
    float videoScale = 1.0f;
    std::vector<MapScenery> hide, show, sky;
};

struct MapRecipe
{
    int width = 1024;
    int height = 768;
    int tile = 1024;
    unsigned seed = 0;
    // The path: from margin to width - margin, waving between top and bottom.
    float margin = 140.0f;
    float top = 300.0f;
    float bottom = 600.0f;
    float period = 440.0f;
    // Subtracted from every marker's place: the map adds it back when it opens.
    float markerOffsetX = 0.0f;
    float markerOffsetY = 0.0f;
    std::vector<MapClearing> clearings;
};

struct MapPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// Throws std::invalid_argument for a recipe that cannot be read.
MapRecipe ParseMapRecipe(const std::string& xml);
// The centre of each level's marker on the path, levels 1..levels.
std::vector<MapPoint> MarkerPlaces(const MapRecipe& recipe, int levels);

struct MapFiles
{
    std::string layout;       // xml/screens/map/map.xml
    std::string destructions; // xml/screens/map/map_destroy_config.xml
    std::string videos;       // xml/screens/map/map_video_config.xml
};
// Clearings of levels past the last are left out, with their scenery; two
// clearings of one level are joined.
MapFiles MakeMapFiles(const MapRecipe& recipe, int levels);

// Paints the strip tiles, the scenery pictures, the dark cover and the
// current level's marker frames under the Resources folder root. Given the
// level count, the strip leaves the places of the clearings' scenery free and
// puts a balloon in the sky under each storm cloud.
void WriteMapPictures(const MapRecipe& recipe, const std::string& root, int levels = 0);
} // namespace datagen
