#pragma once
#include "slb/ClassInfo.h"
#include "slb/Error.h"

#include <cstdint>

struct lua_State;

namespace SLB
{
// What a script value holds for a native object: the userdata's contents.
struct Holder
{
    enum Mode : uint8_t
    {
        REFERENCE,
        POINTER,
        CONST_POINTER, // read access only
        COPY,          // a copy of its own
    };

    ClassInfo* info = nullptr; // the class the address is typed as
    void* object = nullptr;    // null when a copy could not be made
    uint64_t token = 0;        // the factory's liveness token
    Mode mode = POINTER;
    bool owned = false; // made by a class call or a copy
};

enum class Access
{
    WRITE, // refused by a read-only holder
    READ,
};

// Reading a stack value as an object of one class.
struct ObjectRead
{
    enum Status
    {
        OK,
        NOT_A_HANDLE,  // any other value, or a handle without an object
        NO_CONVERSION, // a handle of an unrelated class, a read-only one for writing, or a cast that does not
                       // fit
        DELETED,       // the object the handle named is gone
        FOREIGN,       // not a userdata but carrying a class metatable
    };
    Status status = NOT_A_HANDLE;
    void* object = nullptr;
    Holder* holder = nullptr;
};

// The holder of a kit handle at index, or null for every other value.
Holder* ToHolder(lua_State* L, int index);
// The object at index as the class target.
ObjectRead ReadObject(lua_State* L, int index, ClassInfo* target, Access access);
// Fills error for a failed read that is to be reported (DELETED, FOREIGN).
// Returns false for the statuses the caller decides about.
bool ReportRead(const ObjectRead& read, ClassInfo* target, int index, Error& error);

// Pushes a handle. A null object pushes nil. Fills error ("Can not push a
// ptr/copy of class %s") when the class has no factory.
void PushPointer(lua_State* L, ClassInfo* info, void* object, Error& error);
// Pushes an owned copy made by the factory; a failed allocation leaves a
// handle without an object.
void PushCopy(lua_State* L, ClassInfo* info, const void* object, Error& error);

// The class table of info, made on first use in this state.
void PushClassTable(lua_State* L, ClassInfo* info);
// The class of a class table at index, or null.
ClassInfo* ToClassTable(lua_State* L, int index);
// Prepares the state's own tables for handles and class tables.
void OpenHandles(lua_State* L);
} // namespace SLB
