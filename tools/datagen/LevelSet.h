#pragma once
#include <string>
#include <vector>

namespace datagen
{
constexpr int kLevelCount = 150;

// Everything the generator decides about one level.
struct LevelPlan
{
    int number = 0;   // "level_in_game", also its folder id
    std::string kind; // picture kind
    int width = 0, height = 0;
    unsigned pictureSeed = 0, cutSeed = 0;
    int columns = 0, rows = 0;
    int edgeStyle = 0;
    bool pinked = false;
    std::vector<int> staticIds; // patches sewn on from the start
    int patchCount = 0;         // patches dealt to the tape
    int time = 0;               // seconds
    bool turned = false;
    std::string bgColor, material;
};

LevelPlan PlanLevel(int number);
// The names of the tables under the workspace, each "images/bg/<name>.png".
const std::vector<std::string>& BackgroundNames();
std::string BalanceXml();
// Paints and cuts the level into the data folder at root: its patch
// pictures, its scene file and its map thumbnail.
void MakeLevel(int number, const std::string& root);
} // namespace datagen
