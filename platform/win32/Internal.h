#pragma once
// Shared between the files of the window/system layer only.
#include "win32/Windows.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace win32::detail
{
// Starts SDL's video subsystem once (main thread); false when no video
// driver is available, in which case windows cannot be made.
bool EnsureVideo();
bool VideoReady();
// True while a test replaces the desktop's size (SetDesktopOverride).
bool DesktopOverridden();
// False when the window system has no window manager to grant full screen.
bool WindowManagerRuns(SDL_Window* sdl);

// Window table, safe to read from any thread.
WNDPROC WindowProcOf(HWND hwnd);
HWND WindowFromSdlId(unsigned int windowId);
HWND FirstWindow();
std::vector<HWND> WindowsOfClass(const std::wstring& className);
bool HasWindowOfClass(const std::wstring& className);

// Message queue internals used by the keyboard and single-instance parts.
void PostRaiseRequest(const std::wstring& className);
// SIGINT and SIGTERM become WM_CLOSE to the first window (installed once).
void InstallTerminationHandlers();
bool IsRemoteWindow(HWND hwnd);
bool RaiseRemoteWindow(HWND hwnd);
HWND FindRemoteWindow(const std::wstring& className);

// The cursor position in screen pixels as last seen in SDL's motion events
// or set by SetCursorPos.
void SetCursorPosition(int x, int y);

// Keyboard: the key state is updated when a key message is taken.
void NoteKeyMessage(const MSG& msg, wchar_t pairedChar, bool fromDevice);
void ResetKeyboard();
// Virtual-key code, set-1 scan code and extended flag of an SDL key.
struct KeyCode
{
    UINT vk = 0;
    UINT scan = 0;
    bool extended = false;
};
KeyCode KeyFromSdl(int scancode, int keycode);

// Kernel objects behind HANDLE values (threads, mutexes). The table keeps
// each object alive until CloseHandle, like the system's handle table.
struct KernelObject
{
    virtual ~KernelObject() = default;
    virtual DWORD Wait(DWORD milliseconds) = 0;
};
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

std::string ToUtf8(const wchar_t* text);
std::wstring FromUtf8(const char* text);
} // namespace win32::detail
