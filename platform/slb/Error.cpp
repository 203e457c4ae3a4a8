/*
 * Formats script errors into fixed buffers and holds one pending failure until a call collects it.
 */
#include "slb/Error.h"

#include <cstdarg>
#include <cstdio>

namespace SLB
{
namespace
{
Error g_pending; // main thread only, like every script call
}

void Error::Format(const char* format, ...)
{
    if (set)
        return;
    va_list args;
    va_start(args, format);
    // Longer text is cut to 383 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    set = true;
}

void Fail(const char* format, ...)
{
    if (g_pending.set)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_pending.text, sizeof(g_pending.text), format, args);
    va_end(args);
    g_pending.set = true;
}

bool TakePendingError(Error& error)
{
    if (!g_pending.set)
        return false;
    if (!error.set)
        error = g_pending;
    // Cleared even when error was already set, or the stale failure would surface in a later call.
    g_pending = Error();
    return true;
}
} // namespace SLB
