#pragma once
#include "Image.h"
#include "Rng.h"

#include <string>
#include <vector>

namespace datagen
{
// The level pictures and level tables, sewn from cloth: "sewn_quilt" (a
// sampler of patchwork blocks), "sewn_medallion" (a star quilt), "sewn_landscape",
// "sewn_night", "sewn_sea", "sewn_garden", "sewn_still_life", and the cloths
// under the workspace "table_blue", "table_green", "table_red", "table_night",
// "table_sand".
struct SewnKind
{
    const char* name;
    Image (*paint)(int width, int height, Rng& rng);
};
const std::vector<SewnKind>& SewnKinds();
} // namespace datagen
