#pragma once
#include "LevelPictures.h"

#include <algorithm>

#include <vector>

namespace datagen
{
// Pictures of the game's menus and windows: "white" (a plain cover),
// "trophy_back_open" and "trophy_back_closed" (the cards behind a trophy
// taken or not), "row_highlight" (a selected list row) and "input_field"
// (the box behind typed text), "makers_mark" (the studio's lantern card of
// the splash screen).
const std::vector<SewnKind>& ShellKinds();
} // namespace datagen
