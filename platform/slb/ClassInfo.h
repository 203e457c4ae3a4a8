#pragma once
#include "slb/Error.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct lua_State;

namespace SLB
{
class ClassInfo;

// Type-specific work for the handles of one class: copies, deletion of
// what the collector may free, and whether an object still lives.
class Factory
{
public:
    virtual ~Factory() = default;
    // A heap copy, or null when the type cannot be copied or memory ran out.
    virtual void* Copy(const void* object) const = 0;
    // Only for objects the collector may free (see ClassInfo::collectable).
    virtual void Destroy(void* object) const = 0;
    // A token for IsAlive, taken when a handle is made; 0 for types whose
    // objects outlive every handle.
    virtual uint64_t Watch(void* object) const = 0;
    virtual bool IsAlive(void* object, uint64_t token) const = 0;
};

// A constructor or method record. Call returns the number of results, or
// fills error and returns 0; it never raises a Lua error itself.
class FuncCall
{
public:
    virtual ~FuncCall() = default;
    virtual int Call(lua_State* L, Error& error) = 0;
};

// A float field of a value class.
class PropertyBase
{
public:
    virtual ~PropertyBase() = default;
    virtual uint32_t OwnerId() const = 0;
    virtual const char* OwnerName() const = 0;
    virtual float Get(const void* object) const = 0;
    virtual void Set(void* object, float value) const = 0;
};

// One bound type. Made on first need (by its registration or when another
// class names it as a base) and never destroyed.
class ClassInfo
{
public:
    ClassInfo(uint32_t id, const char* identityText)
        : m_Id(id), m_IdentityText(identityText), m_Name(identityText)
    {
    }
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    uint32_t GetId() const { return m_Id; }
    const char* GetIdentityText() const { return m_IdentityText.c_str(); }
    // The identity text until the class is registered under a script name.
    const char* GetName() const { return m_Name.c_str(); }
    void SetName(const std::string& name) { m_Name = name; }

    Factory* GetFactory() const { return m_Factory.get(); }
    void SetFactory(std::unique_ptr<Factory> factory) { m_Factory = std::move(factory); }
    FuncCall* GetConstructor() const { return m_Constructor.get(); }
    // Keeps exactly one; the one before is released.
    void SetConstructor(std::unique_ptr<FuncCall> constructor) { m_Constructor = std::move(constructor); }
    // A later method under the same name replaces the earlier one.
    void AddMethod(const std::string& name, std::unique_ptr<FuncCall> method);
    void AddProperty(const std::string& name, std::unique_ptr<PropertyBase> property);
    void AddBase(ClassInfo* base) { m_Bases[base->GetId()] = base; }

    // Own methods, then the bases' own methods; null when none has the name.
    // where (when given) receives the class whose record answered.
    FuncCall* FindMethod(const std::string& name, ClassInfo** where = nullptr);
    // Own properties, then the bases'.
    PropertyBase* FindProperty(const std::string& name);
    FuncCall* FindOwnMethod(const std::string& name) const;
    bool HasBase(uint32_t id) const { return m_Bases.count(id) != 0; }
    const std::map<uint32_t, ClassInfo*>& GetBases() const { return m_Bases; }

    // The collector frees constructed objects and copies of this class; for
    // plain values that no engine object keeps.
    bool collectable = false;
    // SLB.copy may copy it: values without links to other objects.
    bool copyable = false;

private:
    uint32_t m_Id;
    std::string m_IdentityText;
    std::string m_Name;
    std::unique_ptr<Factory> m_Factory;
    std::unique_ptr<FuncCall> m_Constructor;
    std::map<std::string, std::unique_ptr<FuncCall>> m_Methods;
    std::map<std::string, std::unique_ptr<PropertyBase>> m_Properties;
    std::map<uint32_t, ClassInfo*> m_Bases;
};
} // namespace SLB
