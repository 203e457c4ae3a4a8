#pragma once
#include "Pcm.h"

#include <string>
#include <vector>

namespace datagen
{
struct SoundRecipe
{
    std::string name;
    int rate;
    int channels;
    double seconds; // the exact length: rate * seconds frames, rounded
    bool music;
};

// Every sound the generator knows, by the name the game plays it under.
const std::vector<SoundRecipe>& SoundRecipes();
// Throws std::invalid_argument for a name without a recipe.
const SoundRecipe& FindSoundRecipe(const std::string& name);
size_t RecipeFrames(const SoundRecipe& recipe);
// Synthesises the named sound: deterministic, exactly RecipeFrames long.
Pcm SynthesizeSound(const std::string& name);
} // namespace datagen
