#pragma once
#include "Image.h"
#include "Rng.h"

#include <vector>

namespace datagen
{
// Where the markers' road runs along the strip: from margin to the strip's
// width less margin, waving between top and bottom once a period.
struct MapRoad
{
    float margin = 150.0f;
    float top = 320.0f;
    float bottom = 620.0f;
    float period = 420.0f;
    float At(float x) const;
};

// A part of the strip that the clearings' scenery covers: the strip keeps it
// free of villages and woods.
struct MapArea
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// The level map's pictures, sewn from cloth as the level pictures are: the
// wide strip (a quilted sky, hills, a valley of patchwork fields with rivers,
// villages and woods beside the road the markers follow), and the scenery the
// clearings fade ("map_fog" and "map_cloud" cover it, "map_ruin" is a torn
// patch; "map_house", "map_garden", "map_mill" and "map_castle" appear when
// it is mended). Transparent around the scenery pieces. The strip puts a
// patchwork balloon in each of the balloons' areas (the sky a storm cloud
// covers until it clears).
Image PaintMapStrip(int width, int height, Rng& rng, const MapRoad& road,
                    const std::vector<MapArea>& keepClear, const std::vector<MapArea>& balloons);
// As a picture kind: a strip with the default road.
Image PaintMapStrip(int width, int height, Rng& rng);
Image PaintMapFog(int width, int height, Rng& rng);
Image PaintMapCloud(int width, int height, Rng& rng);
Image PaintMapRuin(int width, int height, Rng& rng);
Image PaintMapHouse(int width, int height, Rng& rng);
Image PaintMapGarden(int width, int height, Rng& rng);
Image PaintMapMill(int width, int height, Rng& rng);
Image PaintMapCastle(int width, int height, Rng& rng);

// Frame `frame` (1..frames) of the current level's marker: a lit level
// button with a ring that swells and fades once over the frames.
Image PaintMarkerFrame(int size, int frame, int frames);
} // namespace datagen
