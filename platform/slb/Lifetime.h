#pragma once
#include <cstdint>

namespace SLB
{
// Whether the object a handle names still lives. By default objects outlive
// their handles (values held as copies, services that live with the state);
// classes whose objects others may delete specialise this.
template <class T, class Enable = void> struct Lifetime
{
    static uint64_t Watch(T*) { return 0; }
    static bool IsAlive(T*, uint64_t) { return true; }
};
} // namespace SLB
