#pragma once
#include <pugixml.hpp>

#include <cstdlib>

namespace QOR
{
// Layout numbers are read as the C library reads a leading decimal number
// (in the "C" locale, which the program never changes); nothing readable gives 0.
inline float ReadXmlNumber(pugi::xml_node node, const char* name, float fallback)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    return float(std::strtod(attribute.value(), nullptr));
}
} // namespace QOR
