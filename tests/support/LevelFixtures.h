#pragma once
// Small levels of a test's own, written over the generated data set before
// the game starts: a level list, each level's scene file and its patch
// pictures (a picture cut into a grid of rectangular tiles, each tile one
// patch, with its volume frame and a half-size tape icon).
//
// A tile's place is its centre relative to the workspace centre; the scene
// file stores it plus the loader's offset K = (workspace - scene) / 2.
#include "support/GameHarness.h"

#include <string>
#include <vector>

namespace qortest
{
struct FixtureLevel
{
    int number = 2;           // "level_in_game"
    int folder = 102;         // "id": the scene file's and pictures' folder
    std::string bg = "blue";  // "bg_color"
    std::string material;     // "material"; empty leaves it out
    int patchCount = 0;       // "patch_count"
    std::string rotate = "0"; // "is_rotate"
    float time = 120.0f;      // "time"
    int columns = 3;
    int rows = 2;
    int tileWidth = 160;
    int tileHeight = 120;
    std::vector<int> staticIds; // objects with "static" 1
};

// The loader's offset for the shared geometry (W 800 x 620, S 1024 x 768).
inline constexpr float kFixtureKx = -112.0f;
inline constexpr float kFixtureKy = -74.0f;

// A tile's place (its centre relative to the workspace centre).
QOR::Vector FixturePlace(const FixtureLevel& level, int id);

// Writes the level list (these levels only, plus level 1 as the data has it
// when it is not among them), every level's files, and "levels_count" as the
// highest level number. Before Start.
void InstallFixtureLevels(GameHarness& game, const std::vector<FixtureLevel>& levels);
} // namespace qortest
