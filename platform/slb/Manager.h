#pragma once
#include "slb/ClassInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct lua_State;

namespace SLB
{
// The process's registry of bound classes, by identity and by script name,
// and the table of address conversions between classes. Made on first need
// and never destroyed; class records hold no Lua state, so one manager
// serves every state that Open has prepared.
class Manager
{
public:
    typedef void* (*Conversion)(void* object);

    static Manager* Instance();
    // The manager stored in the state's registry under "SLB::Manager", or
    // null when that field holds anything else.
    static Manager* Get(lua_State* L);

    // Makes the global table "SLB" with the kit's functions, whose
    // metatable reaches the classes by script name, and stores the manager
    // in the registry.
    void Open(lua_State* L);

    ClassInfo* Find(uint32_t id) const;
    ClassInfo* FindOrCreate(uint32_t id, const char* identityText);
    ClassInfo* FindByName(const std::string& name) const;
    void SetName(ClassInfo* info, const std::string& name);
    const std::map<std::string, ClassInfo*>& GetNamespace() const { return m_Namespace; }

    // Replaces an existing entry for the pair.
    void AddConversion(uint32_t from, uint32_t to, Conversion conversion);
    // The address as class to: unchanged for the same class, else through the
    // table, chaining entries when there is no direct one. Null when there is
    // no chain or a step refuses (a checked downward cast that does not fit).
    void* Convert(uint32_t from, uint32_t to, void* object) const;

private:
    Manager() = default;

    std::map<uint32_t, std::unique_ptr<ClassInfo>> m_Classes;
    std::map<std::string, ClassInfo*> m_Namespace;
    std::map<std::pair<uint32_t, uint32_t>, Conversion> m_Conversions;
};
} // namespace SLB
