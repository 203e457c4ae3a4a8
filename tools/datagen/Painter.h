#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
// Procedural pictures by kind name: "gradient", "landscape", "flowers",
// "quilt", "mosaic", "waves", "night", "cursor", "logo". The seed varies the
// colours and the layout; the same arguments always give the same picture.
// Throws std::invalid_argument for an unknown kind.
Image PaintPicture(const std::string& kind, int width, int height, unsigned seed);
std::vector<std::string> PictureKinds();
} // namespace datagen
