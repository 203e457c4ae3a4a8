#pragma once
#include "Image.h"

#include <string>

namespace datagen
{
// The game's name as a sewn badge for the title and loading screens: the
// name in appliqué letters, each of its own cloth, along an arch over a
// quilted badge, the subtitle sewn on a ribbon. language is "en" or "ru";
// face is the TrueType file the letters are cut from. Throws
// std::runtime_error when the face cannot be read or lacks a letter,
// std::invalid_argument for another language.
Image PaintLogo(const std::string& face, const std::string& language, int width, int height);
} // namespace datagen
