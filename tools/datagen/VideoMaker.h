#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{
struct VideoRecipe
{
    std::string name;
    int width; // of the picture as the game shows it
    int height;
    int fps;
    int frames;
    bool opaque; // false: the stream is twice as wide, colour left, alpha right
};

const std::vector<VideoRecipe>& VideoRecipes();
// Throws std::invalid_argument for a name without a recipe.
const VideoRecipe& FindVideoRecipe(const std::string& name);
int StreamWidth(const VideoRecipe& recipe);
// The named clip as an Ogg Theora file; deterministic.
std::vector<uint8_t> MakeVideo(const std::string& name);
} // namespace datagen
