#pragma once
// Reading the level list and the scene files: attribute values follow the
// level format's own rules (integers base 10 and 0 when missing, reals 0 when
// missing, booleans by their first character), and material names map to the
// numbers the patch sounds are named by.
#include <pugixml.hpp>

#include <string>

namespace quiltoras
{
int ReadLevelInt(pugi::xml_node node, const char* name);
float ReadLevelReal(pugi::xml_node node, const char* name);
// True when the first character is '1', 'T', 'Y', 't' or 'y'.
bool ReadLevelBool(pugi::xml_node node, const char* name);

// "paper" 2, "glass" 3, "cloth" 4, "stone" 5; anything else 1. Exact case.
int MaterialFromName(const std::string& name);

// The "level" element of the level list whose "level_in_game" is n written
// in decimal; an empty node when none is.
pugi::xml_node FindLevelEntry(pugi::xml_node root, int n);
} // namespace quiltoras
