/*
 * Lets scripts hold native objects as userdata that carry a Holder, and class records as tables
 * that can be called to construct. PushPointer and PushCopy fill a Holder, and PushHolder gives it
 * the class's shared metatable and an entry in kHandles. That entry is what ToHolder accepts, and
 * ReadObject then checks the object and converts its address. The metamethods collect failures in
 * an Error and raise them from a thin outer function. OpenHandles must run on a state before the
 * rest, since its registry tables tie handles, metatables and classes together.
 */
#include "slb/Handle.h"

#include "slb/Call.h"
#include "slb/Manager.h"

#include <lua.hpp>

#include <new>
#include <string>

namespace SLB
{
namespace
{
// Registry tables of the state, keyed by these addresses.
const char kHandles = 0;      // every handle of the kit -> true; weak keys
const char kMetatables = 0;   // handle metatable -> its class
const char kMetaOfClass = 0;  // class -> handle metatable
const char kClassTables = 0;  // class -> class table
const char kClassOfTable = 0; // class table -> class

void PushRegistryTable(lua_State* L, const char* key)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, key);
}

void MakeRegistryTable(lua_State* L, const char* key, const char* mode)
{
    lua_newtable(L);
    if (mode)
    {
        lua_newtable(L);
        lua_pushstring(L, mode);
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

// The class a metatable stands for, or null; pops nothing.
ClassInfo* ClassOfMetatable(lua_State* L, int metatable)
{
    // Made absolute before anything is pushed: with five values on the stack, -1 becomes 5 and
    // still names the metatable afterwards.
    metatable = lua_absindex(L, metatable);
    PushRegistryTable(L, &kMetatables);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, metatable);
    lua_rawget(L, -2);
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return info;
}

// Calls a method by the class in upvalue 1 and the name in upvalue 2. The record is looked up
// again on every call, so the closure holds no pointer to it.
int MethodThunk(lua_State* L)
{
    ClassInfo* where = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    FuncCall* method = nullptr;
    {
        // The temporary string is gone before luaL_error can jump out past destructors.
        size_t length = 0;
        const char* name = lua_tolstring(L, lua_upvalueindex(2), &length);
        method = where->FindOwnMethod(std::string(name, length));
    }
    Error error;
    int results = 0;
    if (method)
        results = method->Call(L, error);
    else
        error.Format("Unknown method of class %s", where->GetName());
    if (error)
        return luaL_error(L, "%s", error.text);
    return results;
}

// Pushes the method name (at index key) of info as a function, or returns false.
bool PushMethod(lua_State* L, ClassInfo* info, int key)
{
    ClassInfo* where = nullptr;
    {
        size_t length = 0;
        const char* name = lua_tolstring(L, key, &length);
        if (!info->FindMethod(std::string(name, length), &where))
            return false;
    }
    lua_pushlightuserdata(L, where);
    // key has to be a positive index, since a relative one would have shifted with the push above.
    lua_pushvalue(L, key);
    lua_pushcclosure(L, MethodThunk, 2);
    return true;
}

// Callers check that key is a string first: lua_tolstring gives null for a table or nil, which
// std::string cannot take.
PropertyBase* FindProperty(lua_State* L, ClassInfo* info, int key)
{
    size_t length = 0;
    const char* name = lua_tolstring(L, key, &length);
    return info->FindProperty(std::string(name, length));
}

// Looks for a method first and a property second, so a method hides a property of the same name. A
// key that is neither gives no result, which the script sees as nil.
int HandleIndexInner(lua_State* L, Error& error)
{
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (lua_type(L, 2) != LUA_TSTRING)
        return 0;
    if (PushMethod(L, info, 2))
        return 1;
    PropertyBase* property = FindProperty(L, info, 2);
    if (!property)
        return 0;
    ClassInfo* owner = detail::FindClass(L, property->OwnerId());
    if (!owner)
    {
        error.Format("Unknown class %s", property->OwnerName());
        return 0;
    }
    // The object is read as the property's owner, not as info, so that Get receives an address
    // converted to the class the property belongs to.
    ObjectRead read = ReadObject(L, 1, owner, Access::READ);
    if (ReportRead(read, owner, 1, error))
        return 0;
    if (read.status != ObjectRead::OK)
    {
        error.Format("Invalid object to get a property from");
        return 0;
    }
    lua_pushnumber(L, lua_Number(property->Get(read.object)));
    return 1;
}

int HandleIndex(lua_State* L)
{
    Error error;
    int results = HandleIndexInner(L, error);
    if (error)
        return luaL_error(L, "%s", error.text);
    return results;
}

// Unlike a read, a write to an unknown or non-string key is an error, so scripts cannot attach
// fields of their own to a handle.
int HandleNewIndexInner(lua_State* L, Error& error)
{
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    PropertyBase* property = lua_type(L, 2) == LUA_TSTRING ? FindProperty(L, info, 2) : nullptr;
    if (!property)
    {
        error.Format("(%p)__newindex metamethod not implemented", lua_topointer(L, 1));
        return 0;
    }
    ClassInfo* owner = detail::FindClass(L, property->OwnerId());
    if (!owner)
    {
        error.Format("Unknown class %s", property->OwnerName());
        return 0;
    }
    ObjectRead read = ReadObject(L, 1, owner, Access::WRITE);
    if (ReportRead(read, owner, 1, error))
        return 0;
    if (read.status != ObjectRead::OK)
    {
        error.Format("Invalid object to set a property from");
        return 0;
    }
    property->Set(read.object, detail::ToFloat(lua_tonumberx(L, 3, nullptr)));
    lua_settop(L, 2);
    return 0;
}

int HandleNewIndex(lua_State* L)
{
    Error error;
    HandleNewIndexInner(L, error);
    if (error)
        return luaL_error(L, "%s", error.text);
    return 0;
}

// Frees only what the collector may free: copies and constructed objects of
// collectable (plain value) classes. An engine object is never deleted here.
int HandleGc(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_rawlen(L, 1) != sizeof(Holder) || !lua_getmetatable(L, 1))
        return 0;
    ClassInfo* info = ClassOfMetatable(L, -1);
    lua_pop(L, 1);
    if (!info)
        return 0;
    Holder* holder = static_cast<Holder*>(lua_touserdata(L, 1));
    // A handle from PushPointer is merely dropped unless ClassCall marked it owned; a constructed
    // object of a class that is not collectable also stays alive.
    if (holder->owned && holder->object && holder->info->collectable)
    {
        if (Factory* factory = holder->info->GetFactory())
            factory->Destroy(holder->object);
    }
    // Cleared so that a second run, or a handle revived by another finalizer, finds no object.
    holder->object = nullptr;
    return 0;
}

// Pushes the table the cache keeps for the class and says true; without
// one, leaves the cache itself on the stack for CacheTable and says false.
bool PushCachedTable(lua_State* L, const char* cache, ClassInfo* info)
{
    PushRegistryTable(L, cache);
    lua_rawgetp(L, -1, info);
    if (!lua_isnil(L, -1))
    {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// With the cache and a new table on the stack: keeps the table for the
// class, notes the class of the table, and leaves only the table.
void CacheTable(lua_State* L, const char* classOf, ClassInfo* info)
{
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, info);
    PushRegistryTable(L, classOf);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, info);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_remove(L, -2);
}

// Makes one metatable per class and state, and later handles share it. The class record travels as
// a light userdata upvalue, so it must outlive the use of the handles.
void PushMetatable(lua_State* L, ClassInfo* info)
{
    if (PushCachedTable(L, &kMetaOfClass, info))
        return;
    lua_newtable(L);
    lua_pushlightuserdata(L, info);
    lua_pushcclosure(L, HandleIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, info);
    lua_pushcclosure(L, HandleNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    // Lua 5.2 marks a userdata for finalization when its metatable is set, so __gc has to be in
    // place before PushHolder uses the table.
    lua_pushcfunction(L, HandleGc);
    lua_setfield(L, -2, "__gc");
    // Scripts cannot reach (and so cannot change or strip) the metatable.
    lua_pushstring(L, info->GetName());
    lua_setfield(L, -2, "__metatable");
    CacheTable(L, &kMetatables, info);
}

void PushHolder(lua_State* L, const Holder& value)
{
    void* memory = lua_newuserdata(L, sizeof(Holder));
    // Built before the metatable is attached, so HandleGc never meets raw memory.
    new (memory) Holder(value);
    PushMetatable(L, value.info);
    lua_setmetatable(L, -2);
    // Listing the userdata makes ToHolder accept it; the weak key does not keep it alive.
    PushRegistryTable(L, &kHandles);
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Runs the constructor when a script calls the class table, which Lua passes as argument 1.
int ClassCall(lua_State* L)
{
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    FuncCall* constructor = info->GetConstructor();
    if (!constructor)
        return luaL_error(L, "ClassInfo '%s' is abstract ( or doesn't have a constructor ) ",
                          info->GetName());
    // The record sees the script's arguments only, from 1.
    lua_remove(L, 1);
    Error error;
    int results = constructor->Call(L, error);
    if (error)
        return luaL_error(L, "%s", error.text);
    if (results > 0)
    {
        // If the last result is a handle it becomes owned, so HandleGc may destroy its object when
        // the class is collectable.
        if (Holder* holder = ToHolder(L, -1))
            holder->owned = true;
    }
    return results;
}

int ClassIndex(lua_State* L)
{
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (lua_type(L, 2) != LUA_TSTRING || !PushMethod(L, info, 2))
        return 0;
    return 1;
}
} // namespace

// Running this again on a state replaces the tables with empty ones, and handles made before would
// no longer be recognised.
void OpenHandles(lua_State* L)
{
    MakeRegistryTable(L, &kHandles, "k");
    MakeRegistryTable(L, &kMetatables, nullptr);
    MakeRegistryTable(L, &kMetaOfClass, nullptr);
    MakeRegistryTable(L, &kClassTables, nullptr);
    MakeRegistryTable(L, &kClassOfTable, nullptr);
}

// Goes by the userdata's entry in kHandles, not by its size or metatable, so userdata of another
// library gives null.
Holder* ToHolder(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return nullptr;
    index = lua_absindex(L, index);
    PushRegistryTable(L, &kHandles);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    bool ours = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return ours ? static_cast<Holder*>(lua_touserdata(L, index)) : nullptr;
}

ObjectRead ReadObject(lua_State* L, int index, ClassInfo* target, Access access)
{
    ObjectRead read;
    if (!target)
        return read;
    Holder* holder = ToHolder(L, index);
    if (!holder)
    {
        if (lua_type(L, index) != LUA_TUSERDATA && lua_getmetatable(L, index))
        {
            if (ClassOfMetatable(L, -1))
                read.status = ObjectRead::FOREIGN;
            lua_pop(L, 1);
        }
        return read;
    }
    // Set before the failure returns below, because ReportRead takes the class name of a deleted
    // object from it.
    read.holder = holder;
    if (!holder->object)
        return read;
    Factory* factory = holder->info->GetFactory();
    // Asked before Convert, whose checked casts may look into the object. A class without a
    // factory skips the test.
    if (factory && !factory->IsAlive(holder->object, holder->token))
    {
        read.status = ObjectRead::DELETED;
        return read;
    }
    if (access == Access::WRITE && holder->mode == Holder::CONST_POINTER)
    {
        read.status = ObjectRead::NO_CONVERSION;
        return read;
    }
    read.object = Manager::Instance()->Convert(holder->info->GetId(), target->GetId(), holder->object);
    read.status = read.object ? ObjectRead::OK : ObjectRead::NO_CONVERSION;
    return read;
}

bool ReportRead(const ObjectRead& read, ClassInfo* target, int index, Error& error)
{
    switch (read.status)
    {
    case ObjectRead::DELETED:
        error.Format("The object of class %s at #%d has been deleted", read.holder->info->GetName(), index);
        return true;
    case ObjectRead::FOREIGN:
        error.Format("Expected object of type %s at #%d", target->GetName(), index);
        return true;
    default:
        return false;
    }
}

// Pushes exactly one value, or none when it fills error, so a caller must test error before it
// counts a result. Null is handled first and needs no factory.
void PushPointer(lua_State* L, ClassInfo* info, void* object, Error& error)
{
    if (!object)
    {
        lua_pushnil(L);
        return;
    }
    Factory* factory = info->GetFactory();
    if (!factory)
    {
        error.Format("Can not push a ptr of class %s", info->GetName());
        return;
    }
    Holder holder;
    holder.info = info;
    holder.object = object;
    // Taken before the userdata is allocated: a collector step there may run
    // script finalizers that delete the object.
    holder.token = factory->Watch(object);
    holder.mode = Holder::POINTER;
    PushHolder(L, holder);
}

void PushCopy(lua_State* L, ClassInfo* info, const void* object, Error& error)
{
    Factory* factory = info->GetFactory();
    if (!factory)
    {
        error.Format("Can not push a copy of class %s", info->GetName());
        return;
    }
    Holder holder;
    holder.info = info;
    holder.mode = Holder::COPY;
    holder.owned = true;
    // The copy is made once its userdata and metatable are in place: pushing
    // them may raise (out of memory, or a finalizer's error from a collection
    // step), and a copy made before would be lost.
    PushHolder(L, holder);
    // Written through the userdata, as PushHolder stored a copy of the local holder. Until then
    // its object is null, so HandleGc has nothing to destroy.
    static_cast<Holder*>(lua_touserdata(L, -1))->object = factory->Copy(object);
}

void PushClassTable(lua_State* L, ClassInfo* info)
{
    if (PushCachedTable(L, &kClassTables, info))
        return;
    // The class table itself starts empty, with the metatable doing the work. A field a script
    // sets on it hides a method of that name there, but not on handles.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushlightuserdata(L, info);
    lua_pushcclosure(L, ClassCall, 1);
    lua_setfield(L, -2, "__call");
    lua_pushlightuserdata(L, info);
    lua_pushcclosure(L, ClassIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, info->GetName());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    CacheTable(L, &kClassOfTable, info);
}

ClassInfo* ToClassTable(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return nullptr;
    index = lua_absindex(L, index);
    PushRegistryTable(L, &kClassOfTable);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    ClassInfo* info = static_cast<ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return info;
}
} // namespace SLB
