/*
 * Answers the system queries of the program from SDL, the environment and a few stored values:
 * video start-up, cursor, desktop size and DPI, module names and the last error. Screen queries
 * prefer the values set by SetDesktopOverride and start SDL's video only when these are absent.
 * Cursor state is kept here and passed on to SDL once video is up, while the cursor position is
 * whatever was last stored. Each group of state has its own mutex, except the last error, which is
 * separate for each thread.
 */
#include "win32/Internal.h"
#include "win32/TestHooks.h"
#include "win32/Utf8.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <unistd.h>

namespace win32::detail
{
namespace
{
// Also lends its address to GetModuleHandleW as the executable's handle.
std::mutex g_videoMutex;
// Set on the first attempt whatever its outcome, so a failed start is not tried again.
bool g_videoTried = false;
bool g_videoReady = false;

std::mutex g_cursorMutex;
// Show calls minus hide calls; the cursor may be seen while this is 0 or more.
int g_cursorCount = 0;
HCURSOR g_currentCursor = LoadCursorW(nullptr, IDC_ARROW);
// In desktop coordinates. Mouse events and SetCursorPos both write it.
POINT g_cursorPos{0, 0};

std::mutex g_desktopMutex;
// A width above 0 marks the override as active; the other two mean nothing without it.
int g_desktopW = 0, g_desktopH = 0, g_desktopDpi = 0;

std::mutex g_moduleMutex;
std::wstring g_moduleOverride;
bool g_hasModuleOverride = false;

thread_local DWORD t_lastError = 0;

// Caller holds g_cursorMutex. Before video is up the count and cursor are merely remembered, and a
// later SetCursor or ShowCursor call applies them. A null cursor hides the pointer whatever the
// count.
void ApplyCursorVisibility()
{
    if (!g_videoReady)
        return;
    bool visible = g_cursorCount >= 0 && g_currentCursor != nullptr;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// The desktop's scale factor as the desktop itself reports it: X11 reports
// only a physical DPI, which is no scale, so only the toolkit's integer
// scale setting counts.
int DesktopDpi()
{
    const char* scale = std::getenv("GDK_SCALE");
    if (scale && *scale)
    {
        char* end = nullptr;
        long s = std::strtol(scale, &end, 10);
        // The whole text must be a number from 1 to 8: "2" gives 192, while "1.5" stops at the dot
        // and "9" is out of range, so both fall through to 96.
        if (end && *end == '\0' && s >= 1 && s <= 8)
            return int(96 * s);
    }
    return 96;
}

// Tries the override, then SDL's first display, then a fixed 1024 by 768, so callers get a usable
// size even without a display. It locks g_desktopMutex itself and must not be called with that
// held.
void DesktopSize(int* w, int* h)
{
    {
        std::lock_guard<std::mutex> lock(g_desktopMutex);
        if (g_desktopW > 0)
        {
            *w = g_desktopW;
            *h = g_desktopH;
            return;
        }
    }
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    {
        *w = mode.w;
        *h = mode.h;
        return;
    }
    *w = 1024;
    *h = 768;
}
} // namespace

// The lock is held through the whole start, so a second thread waits for the result instead of
// starting SDL too.
bool EnsureVideo()
{
    std::lock_guard<std::mutex> lock(g_videoMutex);
    if (g_videoTried)
        return g_videoReady;
    g_videoTried = true;
    // Our own handlers turn SIGINT/SIGTERM into WM_CLOSE; a window close is
    // reported per window, never as a quit of the whole program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A full-screen window stays up when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that gives a window the focus also arrives as a mouse button event.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The hints above have to be set before this call, since SDL reads some of them while it
    // starts.
    g_videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (g_videoReady)
    {
        // SDL sends the text events that the message queue pairs with key-downs only while text
        // input is on.
        SDL_StartTextInput();
        // Keeps the GL driver loaded for the life of the process: SDL would
        // unload it with the last window, and a driver loaded again per
        // window costs time and leaves its allocations unaccounted for.
        SDL_GL_LoadLibrary(nullptr);
    }
    return g_videoReady;
}

bool DesktopOverridden()
{
    std::lock_guard<std::mutex> lock(g_desktopMutex);
    return g_desktopW > 0;
}

// Unlike EnsureVideo this never starts video, so pumping messages before the first window does not
// bring SDL up.
bool VideoReady()
{
    std::lock_guard<std::mutex> lock(g_videoMutex);
    return g_videoReady;
}

// Only stores the point; the pointer on the screen is not moved.
void SetCursorPosition(int x, int y)
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    g_cursorPos = POINT{x, y};
}

// Null is passed on with length 0, so wcslen never sees it.
std::string ToUtf8(const wchar_t* text)
{
    return win32::WideToUtf8(text, text ? std::wcslen(text) : 0);
}

std::wstring FromUtf8(const char* text)
{
    return win32::Utf8ToWide(text, text ? std::strlen(text) : 0);
}
} // namespace win32::detail

using namespace win32::detail;

namespace win32
{
void SetModuleFileNameOverride(const wchar_t* path)
{
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    g_hasModuleOverride = path != nullptr;
    g_moduleOverride = path ? path : L"";
}

// A width of 0 or less clears all three values, which brings the real desktop back.
void SetDesktopOverride(int width, int height, int dpi)
{
    std::lock_guard<std::mutex> lock(g_desktopMutex);
    g_desktopW = width > 0 ? width : 0;
    g_desktopH = width > 0 ? height : 0;
    g_desktopDpi = width > 0 ? dpi : 0;
}
} // namespace win32

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

HMODULE GetModuleHandleW(LPCWSTR name)
{
    // Only the executable itself has a handle.
    return name ? nullptr : reinterpret_cast<HMODULE>(&g_videoMutex);
}

namespace
{
// The address of this text serves as the library's handle, and GetProcAddress compares that
// address, not the characters.
const wchar_t* const kUser32 = L"user32.dll";

// Folds only A to Z, by adding 32: 'U' (85) becomes 'u' (117).
bool SameNameIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
    {
        wchar_t ca = (*a >= L'A' && *a <= L'Z') ? wchar_t(*a + 32) : *a;
        wchar_t cb = (*b >= L'A' && *b <= L'Z') ? wchar_t(*b + 32) : *b;
        if (ca != cb)
            return false;
    }
    // The loop stops at the end of the shorter name, so this is true only if both ended together:
    // "user32" against "user32.dll" compares the terminator with '.' and fails.
    return *a == *b;
}

struct ExportEntry
{
    const char* name;
    FARPROC proc;
};
} // namespace

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (name && SameNameIgnoringCase(name, kUser32))
        return reinterpret_cast<HMODULE>(const_cast<wchar_t*>(kUser32));
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    static const ExportEntry kUser32Exports[] = {
        {"SetProcessDPIAware", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SetProcessDPIAware))},
    };
    // Any other module, the executable's own handle included, finds nothing.
    if (module == reinterpret_cast<HMODULE>(const_cast<wchar_t*>(kUser32)) && name)
        for (const ExportEntry& e : kUser32Exports)
            if (std::strcmp(e.name, name) == 0)
                return e.proc;
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    // Handles are addresses of static data, so there is nothing to unload or count.
    return module ? TRUE : FALSE;
}

DWORD GetVersion()
{
    // Reported as 10.0: major version in the low byte, minor in the next.
    return 0x0000000A;
}

BOOL SetProcessDPIAware()
{
    // Window sizes are in desktop pixels already; nothing to switch.
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size)
{
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        if (g_hasModuleOverride)
            path = g_moduleOverride;
    }
    if (path.empty())
    {
        char link[PATH_MAX + 1];
        // readlink writes no terminator; the extra element in the array leaves room to add one
        // even when all PATH_MAX bytes are used.
        ssize_t n = readlink("/proc/self/exe", link, PATH_MAX);
        if (n <= 0)
        {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        link[n] = '\0';
        path = FromUtf8(link);
    }
    if (!buffer || size == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs a place too. A path of 10 characters with size 10 is cut to 9 and
    // returns 10, while size 11 holds it whole and also returns 10. Truncation therefore shows as
    // a result equal to size, together with the error code.
    if (path.size() >= size)
    {
        path.copy(buffer, size - 1);
        buffer[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    path.copy(buffer, path.size());
    buffer[path.size()] = L'\0';
    SetLastError(ERROR_SUCCESS);
    return DWORD(path.size());
}

BOOL PathRemoveFileSpecW(LPWSTR path)
{
    if (!path)
        return FALSE;
    wchar_t* cut = nullptr;
    // Ends with cut at the last separator of either kind: "/a/b" becomes "/a".
    for (wchar_t* p = path; *p; ++p)
        if (*p == L'/' || *p == L'\\')
            cut = p;
    // A bare file name has no folder part, so the result is empty; TRUE reports that something was
    // removed.
    if (!cut)
    {
        bool hadText = path[0] != L'\0';
        path[0] = L'\0';
        return hadText ? TRUE : FALSE;
    }
    // The only separator is the first character: "/a" becomes "/", and "/" alone stays as it is
    // and returns FALSE.
    if (cut == path)
    {
        // The root keeps its separator.
        bool changed = cut[1] != L'\0';
        cut[1] = L'\0';
        return changed ? TRUE : FALSE;
    }
    *cut = L'\0';
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    HCURSOR old = g_currentCursor;
    g_currentCursor = cursor;
    ApplyCursorVisibility();
    return old;
}

int ShowCursor(BOOL show)
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    // Calls nest: after two hides the count is -2, and it takes two shows to reach 0 and bring the
    // cursor back.
    g_cursorCount += show ? 1 : -1;
    ApplyCursorVisibility();
    return g_cursorCount;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    // Reads the stored position and does not ask SDL, so it is as fresh as the last translated
    // mouse event or SetCursorPos call.
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    *point = g_cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    SetCursorPosition(x, y);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    int w = 0, h = 0;
    switch (index)
    {
    case SM_CXSCREEN:
        DesktopSize(&w, &h);
        return w;
    case SM_CYSCREEN:
        DesktopSize(&w, &h);
        return h;
    // Other indexes give 0 and leave the last error alone.
    default:
        return 0;
    }
}

HDC GetDC(HWND)
{
    // One stand-in context for the screen; it carries no state.
    return reinterpret_cast<HDC>(&g_desktopMutex);
}

int ReleaseDC(HWND, HDC dc)
{
    return dc ? 1 : 0;
}

int GetDeviceCaps(HDC, int index)
{
    int w = 0, h = 0;
    switch (index)
    {
    case HORZRES:
        DesktopSize(&w, &h);
        return w;
    case VERTRES:
        DesktopSize(&w, &h);
        return h;
    case LOGPIXELSX:
    case LOGPIXELSY:
    {
        std::lock_guard<std::mutex> lock(g_desktopMutex);
        // An override without a DPI of its own still reports the desktop's. DesktopDpi takes no
        // lock, so it may be called with this one held.
        if (g_desktopW > 0 && g_desktopDpi > 0)
            return g_desktopDpi;
        return DesktopDpi();
    }
    default:
        return 0;
    }
}
