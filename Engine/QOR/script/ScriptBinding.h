#pragma once
// What the registration files share: the host's bookkeeping and publishing
// a global.
#include "QOR/script/CLuaHost.h"
#include "QOR/script/ScriptTypes.h"

#include "slb/SLB.h"

namespace QOR
{
// The bookkeeping of the host the interface runs in.
inline CScriptObjects& ScriptObjects()
{
    static CScriptObjects* detached = new CScriptObjects(); // a state outliving every host
    CLuaHost* host = CLuaHost::Get();
    return host ? host->GetScriptObjects() : *detached;
}

// Sets the global to a handle held by pointer, or nil for null. Raises
// "Unknown class" and "Can not push a ptr" as Lua errors: call it from a
// protected registration.
template <class T> void PublishGlobal(lua_State* L, const char* name, T* object)
{
    SLB::Error error;
    SLB::ClassInfo* info = object ? SLB::detail::FindClass(L, SLB::TypeID<T>::Id()) : nullptr;
    if (object && !info)
        error.Format("Unknown class %s", SLB::TypeID<T>::Name());
    else
        SLB::PushPointer(L, info, object, error);
    if (error)
        luaL_error(L, "%s", error.text);
    lua_setglobal(L, name);
}
} // namespace QOR
