/*
 * Sorts the "element" rows of an XML file into one map per value type, from which the getters copy
 * single values. Load fetches the file through the cache and hands its root to Parse, which drops
 * the old contents first.
 */
#include "QOR/config/CConfig.h"

#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace QOR
{
namespace
{
template <typename T> void Copy(const std::map<std::string, T>& map, T& out, const std::string& key)
{
    auto found = map.find(key);
    if (found != map.end())
        out = found->second;
}
} // namespace

float DoubleToFloat(double value)
{
    // A value such as 1e39 becomes infinity here; NaN fails both tests and passes through the cast
    // as NaN.
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return (float)value;
}

bool CConfig::Load(const std::string& path)
{
    m_Path = path;
    IResource* resource = m_Cache ? m_Cache->GetResource(path) : nullptr;
    // With no cache, no file or a resource of another kind this is null, and parsing an empty node
    // then just clears the maps.
    CXMLResource* xml = dynamic_cast<CXMLResource*>(resource);
    if (xml)
        Parse(xml->GetRoot());
    else
        Parse(pugi::xml_node());
    // Tests resource, not xml, so a resource of the wrong kind is given back too.
    if (resource)
        resource->Release();
    return true;
}

void CConfig::Parse(const pugi::xml_node& root)
{
    m_Ints.clear();
    m_Floats.clear();
    m_Bools.clear();
    m_Strings.clear();
    for (pugi::xml_node element : root.children("element"))
    {
        // A missing attribute reads as "", never null, so the strcmp calls below always get a
        // valid string.
        std::string id = element.attribute("id").as_string();
        const char* type = element.attribute("type").as_string();
        const char* value = element.attribute("value").as_string();
        // Type names must match exactly, or the row is dropped. Numbers are read up to the first
        // character that does not fit, so "12abc" gives 12, and only "true" counts as true.
        if (std::strcmp(type, "int") == 0)
            m_Ints[id] = std::atoi(value);
        else if (std::strcmp(type, "float") == 0)
            m_Floats[id] = DoubleToFloat(std::atof(value));
        else if (std::strcmp(type, "bool") == 0)
            m_Bools[id] = std::strcmp(value, "true") == 0;
        else if (std::strcmp(type, "string") == 0)
            m_Strings[id] = value;
    }
}

void CConfig::GetInt(int& out, const std::string& key) const
{
    Copy(m_Ints, out, key);
}

void CConfig::GetFloat(float& out, const std::string& key) const
{
    Copy(m_Floats, out, key);
}

void CConfig::GetBool(bool& out, const std::string& key) const
{
    Copy(m_Bools, out, key);
}

void CConfig::GetString(std::string& out, const std::string& key) const
{
    Copy(m_Strings, out, key);
}
} // namespace QOR
