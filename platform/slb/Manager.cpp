/*
 * Keeps the class records, their script names and the table of address conversions, and builds the
 * SLB table that scripts use. Open prepares a state: it makes the handle tables, stores this
 * manager in the registry and installs the functions. After that a missing key of SLB goes through
 * NamespaceIndex to a class table. The script functions that look up classes by name find the
 * manager with Get, which depends on Open having run. Class records are owned by m_Classes, and
 * m_Namespace only points at them.
 */
#include "slb/Manager.h"

#include "slb/Handle.h"

#include <lua.hpp>

#include <cstdint>
#include <deque>
#include <set>

namespace SLB
{
namespace
{
Manager* g_instance = nullptr;

const char* const kRegistryKey = "SLB::Manager";

// SLB.__index and the fallback of SLB.using: a class by script name.
int NamespaceIndex(lua_State* L)
{
    Manager* manager = Manager::Get(L);
    size_t length = 0;
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    ClassInfo* info = manager && key ? manager->FindByName(std::string(key, length)) : nullptr;
    if (!info)
        return 0;
    PushClassTable(L, info);
    return 1;
}

// The class of a handle or a class table at 1.
ClassInfo* ClassOfValue(lua_State* L, int index)
{
    if (Holder* holder = ToHolder(L, index))
        return holder->info;
    return ToClassTable(L, index);
}

int Type(lua_State* L)
{
    ClassInfo* info = ClassOfValue(L, 1);
    if (!info)
        return 0;
    lua_pushstring(L, info->GetName());
    return 1;
}

int CopyInner(lua_State* L, Error& error)
{
    Holder* holder = ToHolder(L, 1);
    if (!holder)
    {
        error.Format("Invalid object to copy");
        return 0;
    }
    // Objects that own children, actions or lists would share them with the copy.
    if (!holder->info->copyable)
    {
        error.Format("Can not copy an object of class %s", holder->info->GetName());
        return 0;
    }
    // Reading as the holder's own class leaves the address as it is; the call serves to catch a
    // deleted or missing object.
    ObjectRead read = ReadObject(L, 1, holder->info, Access::READ);
    if (ReportRead(read, holder->info, 1, error))
        return 0;
    if (read.status != ObjectRead::OK)
    {
        error.Format("Invalid object to copy");
        return 0;
    }
    PushCopy(L, holder->info, read.object, error);
    return error ? 0 : 1;
}

int Copy(lua_State* L)
{
    Error error;
    int results = CopyInner(L, error);
    if (error)
        return luaL_error(L, "%s", error.text);
    return results;
}

// Makes class names resolve as missing fields of the given table, or of the globals when no table
// is given.
int Using(lua_State* L)
{
    if (lua_isnoneornil(L, 1))
    {
        lua_settop(L, 0);
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    }
    luaL_checktype(L, 1, LUA_TTABLE);
    if (!lua_getmetatable(L, 1))
    {
        lua_newtable(L);
        // Duplicated because lua_setmetatable pops one, and the __index steps below need the
        // metatable on top in both cases.
        lua_pushvalue(L, -1);
        lua_setmetatable(L, 1);
    }
    lua_getfield(L, -1, "__index");
    if (!lua_isnil(L, -1))
        return luaL_error(L, "SLB.using: the table has an __index already");
    lua_pop(L, 1);
    lua_pushcfunction(L, NamespaceIndex);
    lua_setfield(L, -2, "__index");
    return 0;
}

// A number, never a light userdata: nothing turns a number back into an
// address, so a script cannot hand an arbitrary address to the engine.
int RawPtr(lua_State* L)
{
    Holder* holder = ToHolder(L, 1);
    if (!holder || !holder->object)
        return 0;
    Factory* factory = holder->info->GetFactory();
    if (factory && !factory->IsAlive(holder->object, holder->token))
        return 0;
    lua_pushnumber(L, lua_Number(reinterpret_cast<uintptr_t>(holder->object)));
    return 1;
}

// Whether the handle's object can be used as that class: its declared class,
// a base, or (checked) a derived class it really is.
int IsA(lua_State* L)
{
    ClassInfo* target = nullptr;
    if (lua_type(L, 2) == LUA_TSTRING)
    {
        Manager* manager = Manager::Get(L);
        size_t length = 0;
        const char* name = lua_tolstring(L, 2, &length);
        target = manager ? manager->FindByName(std::string(name, length)) : nullptr;
    }
    else
    {
        target = ToClassTable(L, 2);
    }
    bool result = false;
    // ReportRead is not called, so a deleted object answers false instead of raising an error.
    if (target && ToHolder(L, 1))
        result = ReadObject(L, 1, target, Access::READ).status == ObjectRead::OK;
    lua_pushboolean(L, result ? 1 : 0);
    return 1;
}

int AllTypes(lua_State* L)
{
    Manager* manager = Manager::Get(L);
    lua_newtable(L);
    if (!manager)
        return 1;
    // A class that was given two names appears under both, with the same class table.
    for (const auto& entry : manager->GetNamespace())
    {
        PushClassTable(L, entry.second);
        lua_setfield(L, -2, entry.first.c_str());
    }
    return 1;
}
} // namespace

Manager* Manager::Instance()
{
    if (!g_instance)
        g_instance = new Manager();
    return g_instance;
}

Manager* Manager::Get(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    void* stored = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    // The stored address must match the live instance, so a light userdata put there by other code
    // gives null.
    return stored && stored == g_instance ? g_instance : nullptr;
}

void Manager::Open(lua_State* L)
{
    OpenHandles(L);
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);

    static const luaL_Reg functions[] = {{"type", Type},     {"copy", Copy}, {"using", Using},
                                         {"rawptr", RawPtr}, {"isA", IsA},   {"allTypes", AllTypes},
                                         {nullptr, nullptr}};
    lua_newtable(L);
    luaL_setfuncs(L, functions, 0);
    // __index runs only for keys the table lacks, so a class named "copy" would be hidden by the
    // function.
    lua_newtable(L);
    lua_pushcfunction(L, NamespaceIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "SLB");
}

ClassInfo* Manager::Find(uint32_t id) const
{
    auto it = m_Classes.find(id);
    return it == m_Classes.end() ? nullptr : it->second.get();
}

// identityText matters only for the first call with an id; later calls return the existing record.
// Records are never erased, so the addresses kept by Lua closures stay valid.
ClassInfo* Manager::FindOrCreate(uint32_t id, const char* identityText)
{
    std::unique_ptr<ClassInfo>& slot = m_Classes[id];
    if (!slot)
        slot = std::make_unique<ClassInfo>(id, identityText);
    return slot.get();
}

ClassInfo* Manager::FindByName(const std::string& name) const
{
    auto it = m_Namespace.find(name);
    return it == m_Namespace.end() ? nullptr : it->second;
}

// An earlier name of the class stays in the map, and a name used twice leads to the class that
// took it last.
void Manager::SetName(ClassInfo* info, const std::string& name)
{
    info->SetName(name);
    m_Namespace[name] = info;
}

void Manager::AddConversion(uint32_t from, uint32_t to, Conversion conversion)
{
    m_Conversions[{from, to}] = conversion;
}

void* Manager::Convert(uint32_t from, uint32_t to, void* object) const
{
    if (from == to)
        return object;
    auto direct = m_Conversions.find({from, to});
    if (direct != m_Conversions.end())
        return direct->second(object);
    // Breadth first over the table; each step is applied in turn.
    std::map<uint32_t, std::pair<uint32_t, Conversion>> cameFrom;
    std::deque<uint32_t> open{from};
    std::set<uint32_t> seen{from};
    while (!open.empty())
    {
        uint32_t at = open.front();
        open.pop_front();
        // Pairs sort by their first id, so the entries that start from one class lie together.
        // With (1,2), (1,5) and (3,1), class 1 visits 2 and 5 and stops at 3.
        for (auto it = m_Conversions.lower_bound({at, 0}); it != m_Conversions.end() && it->first.first == at;
             ++it)
        {
            uint32_t next = it->first.second;
            // Each class is entered once, which ends the search even when casts lead both up and
            // down.
            if (!seen.insert(next).second)
                continue;
            cameFrom[next] = {at, it->second};
            if (next == to)
            {
                std::deque<Conversion> steps;
                // Walks back from the target, adding in front: for 1 to 2 to 3 it finds the step 2
                // to 3 first, then puts 1 to 2 before it.
                for (uint32_t step = to; step != from; step = cameFrom[step].first)
                    steps.push_front(cameFrom[step].second);
                for (Conversion conversion : steps)
                {
                    object = conversion(object);
                    // A refused step ends the whole conversion; no other chain is tried.
                    if (!object)
                        return nullptr;
                }
                return object;
            }
            open.push_back(next);
        }
    }
    return nullptr;
}
} // namespace SLB
