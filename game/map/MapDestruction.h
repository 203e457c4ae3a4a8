#pragma once
#include <string>
#include <vector>

namespace game
{
// One scenery clearing of the map, as read from the clearing list: the
// level whose completion releases it, the strip position it is seen from,
// its video and sound, and the strip objects it fades.
struct MapDestruction
{
    int level = 0;
    float x = 0.0f;
    std::string video;
    std::string sound;
    std::vector<std::string> sky;
    std::vector<std::string> hide;
    std::vector<std::string> show;
};
} // namespace game
