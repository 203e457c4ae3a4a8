#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
struct AtlasInput
{
    std::string id;
    Image image;
};

struct PackedRegion
{
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackedAtlas
{
    Image image;
    std::vector<PackedRegion> regions; // in input order
};

// Shelf-packs the pictures into the smallest power-of-two page up to
// maxSize x maxSize. Each picture keeps a gap of 2 pixels to the next one,
// filled by repeating its own edge pixels, so sampling half a texel outside
// a region still reads the region's colours. Throws std::invalid_argument
// for duplicate ids and std::runtime_error when they do not fit.
PackedAtlas PackAtlas(const std::vector<AtlasInput>& inputs, int maxSize);

// The atlas description: a root with "width" and "height" and one "image"
// per region with "id", "x", "y", "width", "height", "u1", "v1", "u2", "v2",
// "atlas" (imageFile) and "ox", "oy" (0: pictures are not trimmed).
std::string AtlasXml(const PackedAtlas& atlas, const std::string& imageFile);

// Reads an atlas manifest: a root with "size" (the largest page side) and
// "image" children, each either painted ("paint", "state", "width", "height",
// "hue"; see WidgetPainter.h) or read from a PNG ("file", relative to the
// manifest's folder). Throws std::runtime_error on a bad manifest.
std::vector<AtlasInput> LoadAtlasManifest(const std::string& path, int& maxSize);
} // namespace datagen
