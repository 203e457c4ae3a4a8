#include "slb/Call.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace SLB
{
namespace detail
{
float ToFloat(lua_Number number)
{
    // Out of float's range the conversion is undefined; infinity is what it means.
    if (number > lua_Number(FLT_MAX))
        return INFINITY;
    if (number < -lua_Number(FLT_MAX))
        return -INFINITY;
    return float(number);
}

std::string ToText(lua_State* L, int index)
{
    switch (lua_type(L, index))
    {
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    case LUA_TNUMBER:
    {
        // lua_tolstring would turn the value on the stack into a new string.
        char text[64];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, lua_tonumberx(L, index, nullptr));
        return text;
    }
    default:
        return std::string();
    }
}

ClassInfo* FindClass(lua_State* L, uint32_t id)
{
    Manager* manager = Manager::Get(L);
    return manager ? manager->Find(id) : nullptr;
}
} // namespace detail
} // namespace SLB
