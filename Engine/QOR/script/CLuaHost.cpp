/*
 * Manages the Lua state that scripts run in: Init opens it and registers the script classes,
 * SetSceneGlobal publishes a scene, and Shutdown closes it before clearing what scripts made.
 * Registration and publishing go through ProtectedCall, which logs a Lua error and restores the
 * stack. The host's constructor sets g_host, through which registration code reaches the services.
 */
#include "QOR/script/CLuaHost.h"

#include "QOR/core/Log.h"
#include "QOR/script/ScriptInterface.h"
#include "QOR/script/ScriptTypes.h"

#include "slb/SLB.h"

#include <lua.hpp>

namespace QOR
{
namespace
{
CLuaHost* g_host = nullptr;

// Run in protected mode: a Lua error while registering or publishing would
// otherwise reach the panic handler.
int Register(lua_State* L)
{
    SLB::Manager::Instance()->Open(L);
    RegisterActionClasses(L);
    RegisterObjectClasses(L);
    RegisterValueClasses();
    return 0;
}

int PushScene(lua_State* L)
{
    CBaseScene* scene = static_cast<CBaseScene*>(lua_touserdata(L, 1));
    SLB::Error error;
    SLB::ClassInfo* info = nullptr;
    if (scene)
    {
        info = SLB::detail::FindClass(L, SLB::TypeID<CBaseScene>::Id());
        if (!info)
            error.Format("Unknown class %s", SLB::TypeID<CBaseScene>::Name());
    }
    if (!error)
        SLB::PushPointer(L, info, scene, error);
    if (error)
        return luaL_error(L, "%s", error.text);
    lua_setglobal(L, "g_Scene");
    return 0;
}

void ProtectedCall(lua_State* L, lua_CFunction function, void* argument)
{
    // A failed lua_pcall leaves an error object on the stack; returning to the saved top removes
    // it.
    const int top = lua_gettop(L);
    lua_pushcfunction(L, function);
    lua_pushlightuserdata(L, argument);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK)
    {
        // lua_tostring gives null when the error value is neither a string nor a number.
        const char* message = lua_tostring(L, -1);
        LogInfo("%s", message ? message : "(error object is not a string)");
    }
    lua_settop(L, top);
}
} // namespace

CLuaHost::CLuaHost()
{
    g_host = this;
}

CLuaHost::~CLuaHost()
{
    Shutdown();
    // If a newer host has taken over the pointer, it stays in place.
    if (g_host == this)
        g_host = nullptr;
}

void CLuaHost::Shutdown()
{
    // Script finalizers may still call the interface while the state closes;
    // what scripts made goes after them.
    if (m_State)
        lua_close(m_State);
    // With the pointer null, a second Shutdown skips lua_close; the destructor makes that second
    // call when an owner has already shut the host down.
    m_State = nullptr;
    m_ScriptObjects.Clear();
}

CLuaHost* CLuaHost::Get()
{
    return g_host;
}

void CLuaHost::Init()
{
    if (m_State)
        return;
    m_State = luaL_newstate();
    if (!m_State)
    {
        LogInfo("Can not create the Lua state");
        return;
    }
    luaL_openlibs(m_State);
    ProtectedCall(m_State, Register, this);
}

void CLuaHost::SetSceneGlobal(CBaseScene* scene)
{
    if (m_State)
        ProtectedCall(m_State, PushScene, scene);
}
} // namespace QOR
