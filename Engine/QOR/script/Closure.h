#pragma once

// A callback without arguments or result as scripts see it: two words, both
// null when a script makes one. No bound operation takes or returns it.
template <class Signature> struct Closure
{
    void* object = nullptr;
    void* function = nullptr;
};
