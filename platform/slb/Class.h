#pragma once
// The class builder: registers one native type with the manager. Registering
// a type again reaches the same record; its factory, constructor and any
// method or property of the same name are replaced.
#include "slb/Call.h"
#include "slb/ClassInfo.h"
#include "slb/Lifetime.h"
#include "slb/Manager.h"
#include "slb/TypeID.h"

#include <memory>
#include <new>
#include <type_traits>

namespace SLB
{
template <class T> class FactoryOf : public Factory
{
public:
    void* Copy(const void* object) const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return new (std::nothrow) T(*static_cast<const T*>(object));
        else
            return nullptr;
    }
    void Destroy(void* object) const override { delete static_cast<T*>(object); }
    uint64_t Watch(void* object) const override { return Lifetime<T>::Watch(static_cast<T*>(object)); }
    bool IsAlive(void* object, uint64_t token) const override
    {
        return Lifetime<T>::IsAlive(static_cast<T*>(object), token);
    }
};

namespace detail
{
template <class D, class B> void* Upcast(void* object)
{
    return static_cast<B*>(static_cast<D*>(object));
}

// Downward (and, chained, sideways) steps look at the object's real class.
template <class B, class D> void* Downcast(void* object)
{
    if constexpr (std::is_polymorphic_v<B>)
        return dynamic_cast<D*>(static_cast<B*>(object));
    else
        return static_cast<D*>(static_cast<B*>(object));
}
} // namespace detail

// Both directions go into the conversion table; B's record is made empty
// when it has none yet.
template <class D, class B> void DeclareBase()
{
    static_assert(std::is_base_of_v<B, D>, "a declared base must be a base class");
    Manager* manager = Manager::Instance();
    manager->AddConversion(TypeID<D>::Id(), TypeID<B>::Id(), &detail::Upcast<D, B>);
    manager->AddConversion(TypeID<B>::Id(), TypeID<D>::Id(), &detail::Downcast<B, D>);
    ClassInfo* base = manager->FindOrCreate(TypeID<B>::Id(), TypeID<B>::Name());
    manager->FindOrCreate(TypeID<D>::Id(), TypeID<D>::Name())->AddBase(base);
}

template <class T> class Class
{
public:
    explicit Class(const char* name) : m_Manager(Manager::Instance())
    {
        m_Info = m_Manager->FindOrCreate(TypeID<T>::Id(), TypeID<T>::Name());
        m_Manager->SetName(m_Info, name);
        m_Info->SetFactory(std::make_unique<FactoryOf<T>>());
    }

    // T(P...) made with new.
    template <class... P> Class& constructor()
    {
        m_Info->SetConstructor(std::make_unique<FC_Constructor<T, P...>>(&MakeDefault<T, P...>));
        return *this;
    }
    template <class... P> Class& constructor(T* (*make)(P...))
    {
        m_Info->SetConstructor(std::make_unique<FC_Constructor<T, P...>>(make));
        return *this;
    }
    Class& rawConstructor(FC_RawConstructor::Function function)
    {
        m_Info->SetConstructor(std::make_unique<FC_RawConstructor>(function));
        return *this;
    }

    template <class B> Class& inherits()
    {
        DeclareBase<T, B>();
        return *this;
    }

    // A member of T or of one of its bases; a member of another class makes
    // that class a base.
    template <class C, class R, class... P> Class& set(const char* name, R (C::*member)(P...))
    {
        return add<C, decltype(member), R, P...>(name, member);
    }
    template <class C, class R, class... P> Class& set(const char* name, R (C::*member)(P...) const)
    {
        return add<C, decltype(member), R, P...>(name, member);
    }
    // A function of the engine's own with the object first.
    template <class C, class R, class... P> Class& set(const char* name, R (*function)(C*, P...))
    {
        return add<C, decltype(function), R, P...>(name, function);
    }

    Class& property(const char* name, float T::*member)
    {
        m_Info->AddProperty(name, std::make_unique<Property<T>>(member));
        return *this;
    }

    Class& collectable()
    {
        m_Info->collectable = true;
        return *this;
    }
    Class& copyable()
    {
        m_Info->copyable = true;
        return *this;
    }

private:
    template <class C, class F, class R, class... P> Class& add(const char* name, F function)
    {
        if constexpr (!std::is_same_v<C, T>)
        {
            if (TypeID<C>::Id() != TypeID<T>::Id())
                DeclareBase<T, C>();
        }
        m_Info->AddMethod(name, std::make_unique<FC_Method<C, F, R, P...>>(function));
        return *this;
    }

    Manager* m_Manager;
    ClassInfo* m_Info;
};
} // namespace SLB
