#pragma once
#include <pugixml.hpp>

#include <cfloat>
#include <cmath>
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
    double value = std::strtod(attribute.value(), nullptr);
    // Out of float range becomes an infinity, as the conversion does on the
    // hardware, without the conversion being undefined.
    if (value > double(FLT_MAX))
        return INFINITY;
    if (value < -double(FLT_MAX))
        return -INFINITY;
    return float(value);
}
} // namespace QOR
