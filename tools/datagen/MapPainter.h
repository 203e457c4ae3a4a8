#pragma once
#include "Image.h"
#include "Rng.h"

namespace datagen
{
// The level map's pictures, as picture kinds: the wide scenery strip
// ("map_strip": sky, hills and a valley of quilted fields) and the scenery
// that the clearings fade ("map_fog" and "map_cloud" cover it, "map_ruin" is
// a torn patch, "map_house" and "map_garden" appear when it is mended).
// Transparent around the scenery pieces.
Image PaintMapStrip(int width, int height, Rng& rng);
Image PaintMapFog(int width, int height, Rng& rng);
Image PaintMapCloud(int width, int height, Rng& rng);
Image PaintMapRuin(int width, int height, Rng& rng);
Image PaintMapHouse(int width, int height, Rng& rng);
Image PaintMapGarden(int width, int height, Rng& rng);

// Frame `frame` (1..frames) of the current level's marker: a lit level
// button with a ring that swells and fades once over the frames.
Image PaintMarkerFrame(int size, int frame, int frames);
} // namespace datagen
