/*
 * Turns attributes and names from the level XML into numbers, flags and material codes. The
 * functions keep no state, and a missing node or attribute reads as an empty string.
 */
#include "quiltoras/LevelFiles.h"

#include <climits>
#include <cstdlib>

namespace quiltoras
{
int ReadLevelInt(pugi::xml_node node, const char* name)
{
    const long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

float ReadLevelReal(pugi::xml_node node, const char* name)
{
    return float(std::strtod(node.attribute(name).value(), nullptr));
}

bool ReadLevelBool(pugi::xml_node node, const char* name)
{
    // An empty value still has its terminating zero, so there is a character to read and the
    // result is false.
    const char first = node.attribute(name).value()[0];
    return first == '1' || first == 'T' || first == 'Y' || first == 't' || first == 'y';
}

int MaterialFromName(const std::string& name)
{
    if (name == "paper")
        return 2;
    if (name == "glass")
        return 3;
    if (name == "cloth")
        return 4;
    if (name == "stone")
        return 5;
    return 1;
}

pugi::xml_node FindLevelEntry(pugi::xml_node root, int n)
{
    const std::string wanted = std::to_string(n);
    // Compared as text, so "07" does not match 7; of several matches the first wins.
    for (pugi::xml_node level : root.children("level"))
        if (wanted == level.attribute("level_in_game").value())
            return level;
    return pugi::xml_node();
}
} // namespace quiltoras
