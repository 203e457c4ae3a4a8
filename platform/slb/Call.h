#pragma once
// The records that run when a script calls into native code: argument and
// result conversions, methods and constructors. Every check fills an Error
// instead of raising, so no Lua error leaves while converted arguments (which
// may own memory) are alive.
#include "slb/ClassInfo.h"
#include "slb/Error.h"
#include "slb/Handle.h"
#include "slb/Manager.h"
#include "slb/TypeID.h"

#include <lua.hpp>

#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace SLB
{
// A parameter that takes a value without reading it.
struct Ignored
{
};

namespace detail
{
float ToFloat(lua_Number number);
// A string with every byte, a number in its text form, else the empty text.
// Never allocates in the Lua state, so no collector step runs here.
std::string ToText(lua_State* L, int index);
ClassInfo* FindClass(lua_State* L, uint32_t id);
} // namespace detail

template <class T, class Enable = void> struct ArgOf;

template <> struct ArgOf<float>
{
    using Stored = float;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static float Get(lua_State* L, int index) { return detail::ToFloat(lua_tonumberx(L, index, nullptr)); }
};

template <> struct ArgOf<int>
{
    using Stored = int;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static int Get(lua_State* L, int index) { return int(lua_tointegerx(L, index, nullptr)); }
};

template <> struct ArgOf<unsigned>
{
    using Stored = unsigned;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static unsigned Get(lua_State* L, int index) { return unsigned(lua_tointegerx(L, index, nullptr)); }
};

template <> struct ArgOf<bool>
{
    using Stored = bool;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};

template <> struct ArgOf<std::string>
{
    using Stored = std::string;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static std::string Get(lua_State* L, int index) { return detail::ToText(L, index); }
};

template <> struct ArgOf<Ignored>
{
    using Stored = Ignored;
    static bool Check(lua_State*, int, bool, Error&) { return true; }
    static Ignored Get(lua_State*, int) { return Ignored(); }
};

// A pointer to a bound class: anything that is not a handle of a related
// class gives null, but a handle whose object is gone is an error.
template <class T> struct ArgOf<T*>
{
    using Stored = T*;
    static bool Check(lua_State* L, int index, bool, Error& error)
    {
        ClassInfo* info = detail::FindClass(L, TypeID<T>::Id());
        if (!info)
        {
            error.Format("Unknown class %s", TypeID<T>::Name());
            return false;
        }
        return !ReportRead(ReadObject(L, index, info, Access::WRITE), info, index, error);
    }
    static T* Get(lua_State* L, int index)
    {
        ObjectRead read = ReadObject(L, index, detail::FindClass(L, TypeID<T>::Id()), Access::WRITE);
        return read.status == ObjectRead::OK ? static_cast<T*>(read.object) : nullptr;
    }
};

// A bound value (by constant reference or by value): only a handle of its
// class will do.
template <class T> struct ArgOf<T, std::enable_if_t<std::is_class_v<T>>>
{
    using Stored = T;
    static bool Check(lua_State* L, int index, bool byReference, Error& error)
    {
        ClassInfo* info = detail::FindClass(L, TypeID<T>::Id());
        if (!info)
        {
            error.Format("Unknown class %s", TypeID<T>::Name());
            return false;
        }
        ObjectRead read = ReadObject(L, index, info, byReference ? Access::READ : Access::WRITE);
        if (ReportRead(read, info, index, error))
            return false;
        if (read.status != ObjectRead::OK)
        {
            error.Format("Can not get a reference of class %s", TypeID<T>::Name());
            return false;
        }
        return true;
    }
    static T Get(lua_State* L, int index)
    {
        ObjectRead read = ReadObject(L, index, detail::FindClass(L, TypeID<T>::Id()), Access::READ);
        return *static_cast<T*>(read.object);
    }
};

template <class P> using Arg = ArgOf<std::remove_cv_t<std::remove_reference_t<P>>>;

template <class T, class Enable = void> struct ResultOf;

template <> struct ResultOf<bool>
{
    static int Push(lua_State* L, bool value, Error&)
    {
        lua_pushboolean(L, value ? 1 : 0);
        return 1;
    }
};

template <> struct ResultOf<int>
{
    static int Push(lua_State* L, int value, Error&)
    {
        lua_pushinteger(L, lua_Integer(value));
        return 1;
    }
};

template <> struct ResultOf<unsigned>
{
    static int Push(lua_State* L, unsigned value, Error&)
    {
        lua_pushnumber(L, lua_Number(value));
        return 1;
    }
};

template <class T> struct ResultOf<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static int Push(lua_State* L, T value, Error&)
    {
        lua_pushnumber(L, lua_Number(value));
        return 1;
    }
};

template <> struct ResultOf<std::string>
{
    static int Push(lua_State* L, const std::string& value, Error&)
    {
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    }
};

// The handle's class is the declared one, whatever the object's own is.
template <class T> struct ResultOf<T*>
{
    static int Push(lua_State* L, T* value, Error& error)
    {
        ClassInfo* info = detail::FindClass(L, TypeID<T>::Id());
        if (!info)
        {
            error.Format("Unknown class %s", TypeID<T>::Name());
            return 0;
        }
        PushPointer(L, info, value, error);
        return error ? 0 : 1;
    }
};

template <class T> struct ResultOf<T, std::enable_if_t<std::is_class_v<T>>>
{
    static int Push(lua_State* L, const T& value, Error& error)
    {
        ClassInfo* info = detail::FindClass(L, TypeID<T>::Id());
        if (!info)
        {
            error.Format("Unknown class %s", TypeID<T>::Name());
            return 0;
        }
        PushCopy(L, info, &value, error);
        return error ? 0 : 1;
    }
};

namespace detail
{
template <class... P, std::size_t... I>
bool CheckArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] Error& error,
               std::index_sequence<I...>)
{
    return (Arg<P>::Check(L, first + int(I), std::is_reference_v<P>, error) && ...);
}

template <class... P, std::size_t... I>
std::tuple<typename Arg<P>::Stored...> GetArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first,
                                               std::index_sequence<I...>)
{
    return std::tuple<typename Arg<P>::Stored...>{Arg<P>::Get(L, first + int(I))...};
}

// Runs f and pushes its result, unless a wrapper refused with Fail.
template <class R, class F> int InvokeAndPush(lua_State* L, Error& error, F&& f)
{
    if constexpr (std::is_void_v<R>)
    {
        f();
        TakePendingError(error);
        return 0;
    }
    else
    {
        std::remove_cv_t<std::remove_reference_t<R>> result = f();
        if (TakePendingError(error))
            return 0;
        return ResultOf<std::remove_cv_t<std::remove_reference_t<R>>>::Push(L, result, error);
    }
}
} // namespace detail

// A method of the declaring class C: a member function, or a function of the
// engine's own taking C* first. Checks, in order: the class, the object at 1
// (before the count, so a bad self is reported even with a wrong count), the
// count, then each argument.
template <class C, class F, class R, class... P> class FC_Method : public FuncCall
{
public:
    explicit FC_Method(F function) : m_Function(function) {}

    int Call(lua_State* L, Error& error) override
    {
        ClassInfo* info = detail::FindClass(L, TypeID<C>::Id());
        if (!info)
        {
            error.Format("Unknown class %s", TypeID<C>::Name());
            return 0;
        }
        ObjectRead self = ReadObject(L, 1, info, Access::WRITE);
        if (ReportRead(self, info, 1, error))
            return 0;
        if (self.status != ObjectRead::OK)
        {
            error.Format("Invalid object for this method");
            return 0;
        }
        const int given = lua_gettop(L) - 1;
        if (given != int(sizeof...(P)))
        {
            error.Format("Error number of arguments (given %d -> expected %d)", given, int(sizeof...(P)));
            return 0;
        }
        auto indices = std::index_sequence_for<P...>();
        if (!detail::CheckArgs<P...>(L, 2, error, indices))
            return 0;
        auto args = detail::GetArgs<P...>(L, 2, indices);
        C* object = static_cast<C*>(self.object);
        return detail::InvokeAndPush<R>(
            L, error,
            [&]() -> R {
                return std::apply([&](auto&... a) -> R { return std::invoke(m_Function, object, a...); },
                                  args);
            });
    }

private:
    F m_Function;
};

// Checks, in order: the class, the count (only when there are parameters;
// without, extra values are ignored), each argument. Then makes the object
// with make and pushes it held by pointer; a null object (no memory, or a
// maker that refused without Fail) pushes nil.
template <class T, class... P> class FC_Constructor : public FuncCall
{
public:
    typedef T* (*Maker)(P...);
    explicit FC_Constructor(Maker make) : m_Make(make) {}

    int Call(lua_State* L, Error& error) override
    {
        ClassInfo* info = detail::FindClass(L, TypeID<T>::Id());
        if (!info)
        {
            error.Format("Class %s is not avaliable! ", TypeID<T>::Name());
            return 0;
        }
        const int given = lua_gettop(L);
        if (sizeof...(P) > 0 && given != int(sizeof...(P)))
        {
            error.Format("Error number of arguments (given %d -> expected %d)", given, int(sizeof...(P)));
            return 0;
        }
        auto indices = std::index_sequence_for<P...>();
        if (!detail::CheckArgs<P...>(L, 1, error, indices))
            return 0;
        T* object = nullptr;
        {
            auto args = detail::GetArgs<P...>(L, 1, indices);
            object = std::apply([&](auto&... a) { return m_Make(a...); }, args);
        }
        if (TakePendingError(error))
            return 0;
        if (!object)
        {
            lua_pushnil(L);
            return 1;
        }
        PushPointer(L, info, object, error);
        return error ? 0 : 1;
    }

private:
    Maker m_Make;
};

template <class T, class... P> T* MakeDefault(P... args)
{
    return new (std::nothrow) T(args...);
}

// A constructor that reads the stack itself; it pushes one value.
class FC_RawConstructor : public FuncCall
{
public:
    typedef int (*Function)(lua_State* L, Error& error);
    explicit FC_RawConstructor(Function function) : m_Function(function) {}
    int Call(lua_State* L, Error& error) override { return m_Function(L, error); }

private:
    Function m_Function;
};

template <class T> class Property : public PropertyBase
{
public:
    explicit Property(float T::*member) : m_Member(member) {}
    uint32_t OwnerId() const override { return TypeID<T>::Id(); }
    const char* OwnerName() const override { return TypeID<T>::Name(); }
    float Get(const void* object) const override { return static_cast<const T*>(object)->*m_Member; }
    void Set(void* object, float value) const override { static_cast<T*>(object)->*m_Member = value; }

private:
    float T::*m_Member;
};
} // namespace SLB
