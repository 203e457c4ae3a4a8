#pragma once
#include <cstdint>

namespace QOR
{
// The engine objects that script handles name, so that a handle can tell
// that its object has been deleted instead of touching freed memory. An
// object is entered when a handle first names it and leaves when it is
// deleted (every kind that scripts see calls Forget from its destructor).
// The serial tells a later object at a reused address from the one before.
// Safe to call from any thread.
namespace LiveObjects
{
// The object's serial, entering it when it is not watched yet. The object
// must be alive.
uint64_t Watch(const void* object);
bool IsAlive(const void* object, uint64_t serial);
void Forget(const void* object);
} // namespace LiveObjects
} // namespace QOR
