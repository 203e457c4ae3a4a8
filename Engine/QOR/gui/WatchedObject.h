#pragma once
#include "QOR/core/LiveObjects.h"
#include "QOR/gui/CBaseObject.h"

#include <cstdint>
#include <type_traits>

namespace QOR
{
// An observing pointer to a screen object that reads null once the object
// has been deleted, for holders that its owner does not tell (an action on
// an object that a script or a closing scene deletes first). Assign only
// live objects.
template <class T> class WatchedObject
{
    static_assert(std::is_base_of_v<CBaseObject, T>, "watches screen objects");

public:
    WatchedObject() = default;
    WatchedObject(T* object) { *this = object; }
    WatchedObject& operator=(T* object)
    {
        m_Object = object;
        m_Serial = object ? LiveObjects::Watch(static_cast<const CBaseObject*>(object)) : 0;
        return *this;
    }

    T* Get() const
    {
        return m_Object && LiveObjects::IsAlive(static_cast<const CBaseObject*>(m_Object), m_Serial)
                   ? m_Object
                   : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    T* m_Object = nullptr;
    uint64_t m_Serial = 0;
};
} // namespace QOR
