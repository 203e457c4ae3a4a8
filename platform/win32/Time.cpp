/*
 * Serves the millisecond clock and Sleep from the system's monotonic clock, or from a manual clock
 * once SetManualTime has switched it on. The manual state is shared by all threads under
 * g_clockMutex, but only the thread that set it skips real sleeping.
 */
#include "win32/Internal.h"
#include "win32/TestHooks.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <thread>

namespace
{
std::mutex g_clockMutex;
bool g_manual = false;
bool g_sleepAdvances = false;
DWORD g_manualNow = 0;
std::thread::id g_manualThread;

DWORD MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 5 s and 250000000 ns give 5250.
    uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return DWORD(ms); // wraps like the system's counter after about 49.7 days
}
} // namespace

namespace win32
{
void SetManualTime(DWORD now, bool sleepAdvances)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_manual = true;
    g_sleepAdvances = sleepAdvances;
    g_manualNow = now;
    g_manualThread = std::this_thread::get_id();
}

void AdvanceManualTime(DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // Unsigned addition wraps, as the real counter does: 0xFFFFFFFF plus 2 gives 1.
    g_manualNow += milliseconds;
}

void ClearManualTime()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_manual = false;
}

bool IsManualTime()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_manual;
}
} // namespace win32

DWORD timeGetTime()
{
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_manual)
            return g_manualNow;
    }
    return MonotonicMs();
}

UINT timeBeginPeriod(UINT period)
{
    // The monotonic clock already has millisecond resolution.
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period)
{
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

void Sleep(DWORD milliseconds)
{
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_manual && std::this_thread::get_id() == g_manualThread)
        {
            if (g_sleepAdvances)
                g_manualNow += milliseconds;
            return;
        }
    }
    if (milliseconds == 0)
    {
        std::this_thread::yield();
        return;
    }
    // nanosleep wants less than a full second in its second field: 1500 ms becomes 1 s and
    // 500000000 ns.
    timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // After a signal nanosleep has written the unslept time back into ts, so the loop sleeps just
    // the rest.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR)
    {
    }
}
