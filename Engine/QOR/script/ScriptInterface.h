#pragma once
struct lua_State;

namespace QOR
{
// The engine's script interface, registered in this order by the host. The
// first two also publish the globals of the host's services.
void RegisterActionClasses(lua_State* L);
void RegisterObjectClasses(lua_State* L);
void RegisterValueClasses();
} // namespace QOR
