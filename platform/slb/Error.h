#pragma once

namespace SLB
{
// A script error waiting to be raised. Binding code fills one while C++
// objects are alive and raises it only after they are gone: luaL_error
// longjmps, which would skip their destructors.
struct Error
{
    char text[384] = {};
    bool set = false;

    // The first error of a call wins.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    explicit operator bool() const { return set; }
};

// For bound functions of the engine's own (wrappers) that refuse their
// arguments: they call Fail, return without side effects, and the call
// raises the error once it has unwound.
void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Moves a pending Fail into error; false when there was none.
bool TakePendingError(Error& error);
} // namespace SLB
