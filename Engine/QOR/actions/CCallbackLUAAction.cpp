/*
 * Fetches a Lua function from the registry and calls it when the action starts, counting the calls
 * in progress in s_Running.
 */
#include "QOR/actions/CCallbackLUAAction.h"

#include "QOR/core/Log.h"

#include <lua.hpp>

namespace QOR
{
bool CCallbackLUAAction::LoadFromXml(pugi::xml_node)
{
    LogInfo("Error: cannot load callback action from XML. Call it directly!");
    return false;
}

void CCallbackLUAAction::Start()
{
    CBaseAction::Start();
    if (!m_State || m_Reference == -1)
        return;
    lua_rawgeti(m_State, LUA_REGISTRYINDEX, m_Reference);
    ++s_Running;
    const int status = lua_pcall(m_State, 0, 0, 0);
    --s_Running;
    if (status != LUA_OK)
    {
        const char* message = lua_tostring(m_State, -1);
        LogInfo("%s", message ? message : "(error object is not a string)");
        // A failed lua_pcall leaves its error value on the stack. It is popped only after logging,
        // because message points into it.
        lua_pop(m_State, 1);
    }
}
} // namespace QOR
