#pragma once
// Controls of the window/system layer for tests and the engine harness. The
// game never calls these; every one has a way back to the real behaviour.
#include "win32/WinTypes.h"

namespace win32
{
// A manual millisecond clock: while set, timeGetTime returns it instead of
// the monotonic clock. Sleep on the thread that set it then returns at once
// (advancing the clock by the sleep when sleepAdvances is true); other
// threads keep sleeping for real.
void SetManualTime(DWORD now, bool sleepAdvances = false);
void AdvanceManualTime(DWORD milliseconds);
void ClearManualTime();
bool IsManualTime();

// Replaces the executable path that GetModuleFileNameW reports (so the
// loose-file root can point at a temporary folder); null restores it.
void SetModuleFileNameOverride(const wchar_t* path);

// Replaces the desktop size and DPI that GetSystemMetrics and GetDeviceCaps
// report; a width of 0 restores the real desktop.
void SetDesktopOverride(int width, int height, int dpi);

// Drops every queued message, the pending quit and the keyboard state.
void ResetMessageQueue();
// How many raise requests from other instances this process has carried out.
int GetRaiseRequestCount();
} // namespace win32
