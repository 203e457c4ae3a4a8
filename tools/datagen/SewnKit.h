#pragma once
#include "Fabric.h"
#include "Rng.h"

#include <vector>

// Cloths, finishes and small sewn motifs shared by the level pictures and the
// map: u scales every size (1 at a 540 px tall picture).
namespace datagen::kit
{
using fabric::Canvas;
using fabric::Col;
using fabric::Contour;
using fabric::Fabric;
using fabric::Finish;
using fabric::Print;
using fabric::Pt;

// Lighter towards white above 1, darker below.
Col Tint(Col a, float k);
Fabric Cloth(Rng& rng, Col ground, Col ink, fabric::Print print, float scale, float angle = 0);
Fabric Plain(Rng& rng, Col ground);
// A print chosen for the cloth, its ink a shade of the ground or a partner.
Fabric AnyPrint(Rng& rng, Col ground, Col partner, float u);
// A piece sewn on: padded, shadowed, with a running stitch inside its edge.
Finish Applique(float u);
// A background piece: padded and quilted, no edge stitch.
Finish Ground(float u, int quilt, float gap);
Contour Tri(float ax, float ay, float bx, float by, float cx, float cy);
// A cloud of round puffs over a flat base at y, w wide.
Contour Cloud(float x, float y, float w, Rng& rng);
void Sun(Canvas& cv, Rng& rng, Pt at, float r, float u, Col colour);
void Tree(Canvas& cv, Rng& rng, float x, float ground, float size, float u, const std::vector<Col>& leaves);
void House(Canvas& cv, Rng& rng, float x, float ground, float size, float u, const std::vector<Col>& scheme);
} // namespace datagen::kit
