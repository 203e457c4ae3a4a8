/*
 * Keeps the Windows-style windows of this process on top of SDL windows. RegisterClassExW stores a
 * window procedure under a class name; CreateWindowExW looks it up, makes the SDL window and adds
 * a record to g_windows; later calls reach the SDL window or the record through the handle.
 * Styles, titles and user data live in the record, while size, position and visibility are asked
 * of SDL. One mutex guards classes, records and focus, and it is released before a window
 * procedure is called, because that procedure may call back into these functions.
 */
#include "win32/Internal.h"
#include "win32/SdlBridge.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace win32::detail
{
namespace
{
struct WindowClass
{
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
};

struct WindowRecord
{
    SDL_Window* sdl = nullptr;
    std::wstring className;
    // Copied from the class at creation, so registering the class again leaves existing windows
    // with the procedure they had.
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring title;
    LONG_PTR userData = 0;
};

std::mutex g_windowMutex;
std::map<std::wstring, WindowClass> g_classes;
// Creation order is kept so that the first window is the main one.
std::vector<std::pair<HWND, WindowRecord>> g_windows;
// Changes only through SetFocus, SetForegroundWindow and DestroyWindow; null until one of the
// first two succeeds.
HWND g_focus = nullptr;

// The caller holds g_windowMutex, and the pointer is good only while it does: adding or erasing a
// window can move the records.
WindowRecord* Find(HWND hwnd)
{
    for (auto& entry : g_windows)
        if (entry.first == hwnd)
            return &entry.second;
    return nullptr;
}

// Each move or resize waits for the window system to answer (up to a tenth
// of a second when nothing changes), so one that changes nothing is not made.
void MoveWindowTo(SDL_Window* sdl, int x, int y)
{
    int oldX = 0, oldY = 0;
    SDL_GetWindowPosition(sdl, &oldX, &oldY);
    if (x != oldX || y != oldY)
        SDL_SetWindowPosition(sdl, x, y);
}

void ResizeWindowTo(SDL_Window* sdl, int width, int height)
{
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(sdl, &oldW, &oldH);
    if (width != oldW || height != oldH)
        SDL_SetWindowSize(sdl, width, height);
}

// Applies the style to the SDL window: no caption means no border. A pop-up
// window covering the whole desktop is shown as SDL's desktop full screen.
void ApplyPlacement(SDL_Window* sdl, DWORD style, int x, int y, int cx, int cy, UINT flags)
{
    bool popup = (style & WS_POPUP) != 0;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask must match; a window with
    // just WS_BORDER gets no SDL border.
    bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    // The desktop as GetSystemMetrics reports it, so a test's desktop counts too.
    int desktopW = GetSystemMetrics(SM_CXSCREEN);
    int desktopH = GetSystemMetrics(SM_CYSCREEN);
    // With SWP_NOSIZE, cx and cy carry no size and must not count. On a 1920 by 1080 desktop a
    // 1920 by 1080 pop-up covers it, one of 1920 by 1040 does not.
    bool coversDesktop = (flags & SWP_NOSIZE) == 0 && cx >= desktopW && cy >= desktopH;
    bool isFullscreen = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (popup && coversDesktop)
    {
        if (!isFullscreen)
        {
            // Placed over the desktop first, as the pop-up itself would be,
            // so that a desktop without a window manager shows it too.
            SDL_SetWindowBordered(sdl, SDL_FALSE);
            MoveWindowTo(sdl, 0, 0);
            ResizeWindowTo(sdl, desktopW, desktopH);
            // A stand-in desktop has no real mode to take over, and without
            // a window manager nobody grants the request, which SDL would
            // wait a tenth of a second for.
            if (!DesktopOverridden() && WindowManagerRuns(sdl))
                SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
    else
    {
        // Full screen is left first, because SDL does not change the border of a full-screen
        // window.
        if (isFullscreen)
            SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowBordered(sdl, captioned ? SDL_TRUE : SDL_FALSE);
        if ((flags & SWP_NOSIZE) == 0 && cx > 0 && cy > 0)
            ResizeWindowTo(sdl, cx, cy);
        if ((flags & SWP_NOMOVE) == 0)
            MoveWindowTo(sdl, x, y);
    }
    if (flags & SWP_SHOWWINDOW)
        SDL_ShowWindow(sdl);
    if (flags & SWP_HIDEWINDOW)
        SDL_HideWindow(sdl);
}
} // namespace

WNDPROC WindowProcOf(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Find(hwnd);
    return w ? w->proc : nullptr;
}

HWND WindowFromSdlId(unsigned int windowId)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    for (auto& entry : g_windows)
        if (SDL_GetWindowID(entry.second.sdl) == windowId)
            return entry.first;
    // An id that matches no window falls to the first one created; null comes back only when there
    // are no windows.
    return g_windows.empty() ? nullptr : g_windows.front().first;
}

HWND FirstWindow()
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    return g_windows.empty() ? nullptr : g_windows.front().first;
}

std::vector<HWND> WindowsOfClass(const std::wstring& className)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    std::vector<HWND> found;
    for (auto& entry : g_windows)
        if (entry.second.className == className)
            found.push_back(entry.first);
    return found;
}

bool HasWindowOfClass(const std::wstring& className)
{
    return !WindowsOfClass(className).empty();
}
} // namespace win32::detail

using namespace win32::detail;

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_windowMutex);
    // Registering a name again overwrites its entry instead of failing.
    WindowClass& cls = g_classes[wc->lpszClassName];
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.icon = wc->hIcon;
    cls.cursor = wc->hCursor;
    return ATOM(0xC000 + g_classes.size());
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        auto it = className ? g_classes.find(className) : g_classes.end();
        if (it == g_classes.end())
        {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        // Copied out so that the lock can go before SDL is called and WM_CREATE is sent.
        proc = it->second.proc;
    }
    InstallTerminationHandlers();
    if (!EnsureVideo())
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Starts hidden so that WM_CREATE is handled before the window can appear.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    int sx = x == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : x;
    int sy = y == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : y;
    int w = width == CW_USEDEFAULT || width <= 0 ? 640 : width;
    int h = height == CW_USEDEFAULT || height <= 0 ? 480 : height;
    std::string utf8Title = ToUtf8(title ? title : L"");
    // The device layer makes its GL context in this window and draws straight
    // into its buffers. No depth or stencil: the clip is a scissor, and with
    // neither bound the software rasterizer takes its fast path for quads
    // (a frame that tests the stencil moves into the device's own buffers).
    // No alpha: the back buffer is X8R8G8B8, and a window with alpha may
    // show the desktop through where a compositor reads it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* sdl = SDL_CreateWindow(utf8Title.c_str(), sx, sy, w, h, flags | SDL_WINDOW_OPENGL);
    SDL_GL_ResetAttributes();
    // The reset has put SDL's default attributes back, so the second try accepts another buffer
    // format, and the third gives up OpenGL to get a window at all.
    if (!sdl)
        sdl = SDL_CreateWindow(utf8Title.c_str(), sx, sy, w, h, flags | SDL_WINDOW_OPENGL);
    if (!sdl)
        sdl = SDL_CreateWindow(utf8Title.c_str(), sx, sy, w, h, flags);
    if (!sdl)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HWND hwnd = win32::HwndFromSdlWindow(sdl);
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        WindowRecord record;
        record.sdl = sdl;
        record.className = className;
        record.proc = proc;
        record.style = style;
        record.exStyle = exStyle;
        record.title = title ? title : L"";
        g_windows.emplace_back(hwnd, record);
    }
    // The record is in the list by now, so the procedure can already use the handle, for example
    // to store user data. It gets 0 in place of creation data.
    proc(hwnd, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE)
        SDL_ShowWindow(sdl);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        for (auto it = g_windows.begin(); it != g_windows.end(); ++it)
            if (it->first == hwnd)
            {
                sdl = it->second.sdl;
                proc = it->second.proc;
                break;
            }
    }
    if (!sdl)
        return FALSE;
    // Sent while the record and the SDL window still exist, so the procedure can still read its
    // user data.
    proc(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        // Searched afresh, as the list was unlocked during WM_DESTROY and the procedure may have
        // added or removed windows, which would make an earlier iterator useless.
        for (auto it = g_windows.begin(); it != g_windows.end(); ++it)
            if (it->first == hwnd)
            {
                g_windows.erase(it);
                break;
            }
        if (g_focus == hwnd)
            g_focus = nullptr;
    }
    win32::ForgetHwnd(hwnd);
    SDL_DestroyWindow(sdl);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    return Find(hwnd) != nullptr;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD)
{
    // No non-client area of our own: the rectangle stays as it is.
    return rect ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    // A style set through SetWindowLongPtrW reaches the SDL window here, since that call only
    // records it.
    DWORD style = DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (!sdl)
        return FALSE;
    ApplyPlacement(sdl, style, x, y, cx, cy, flags);
    // Other values, such as HWND_TOP, leave the order as it is.
    if ((flags & SWP_NOZORDER) == 0 && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
        SDL_SetWindowAlwaysOnTop(sdl, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    if (!sdl)
        return FALSE;
    // As on Windows, the result tells whether the window was visible before, not whether the call
    // worked.
    bool wasVisible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) != 0;
    switch (command)
    {
    case SW_HIDE:
        SDL_HideWindow(sdl);
        break;
    case SW_SHOWMINIMIZED:
        SDL_ShowWindow(sdl);
        SDL_MinimizeWindow(sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(sdl);
        SDL_MaximizeWindow(sdl);
        break;
    case SW_RESTORE:
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        break;
    default:
        SDL_ShowWindow(sdl);
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    return IsWindow(hwnd);
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    if (!sdl || !rect)
        return FALSE;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    if (!sdl || !rect)
        return FALSE;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    // Right and bottom lie just past the window: at 100, 50 with 640 by 480 they are 740 and 530.
    SDL_GetWindowSize(sdl, &w, &h);
    *rect = RECT{x, y, x + w, y + h};
    return TRUE;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    if (!sdl)
        return FALSE;
    // A null text clears the title. The record is updated as well as SDL, since GetWindowTextW and
    // FindWindowW read it there.
    std::wstring title = text ? text : L"";
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        if (WindowRecord* w = Find(hwnd))
            w->title = title;
    }
    SDL_SetWindowTitle(sdl, ToUtf8(title.c_str()).c_str());
    return TRUE;
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Find(hwnd);
    if (!w || !text || maxCount <= 0)
        return 0;
    // One place is kept for the terminator: "Window" with maxCount 5 is cut to "Wind" and 4 is
    // returned.
    int n = int(w->title.size()) < maxCount - 1 ? int(w->title.size()) : maxCount - 1;
    w->title.copy(text, size_t(n));
    text[n] = L'\0';
    return n;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index)
    {
    case GWL_STYLE:
        // DWORD is unsigned, so WS_POPUP, the top bit, comes back as a positive value where
        // LONG_PTR has 64 bits.
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index)
    {
    case GWL_STYLE:
        old = LONG_PTR(w->style);
        // Recorded only; the border and placement follow at the next SetWindowPos.
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        old = LONG_PTR(w->exStyle);
        w->exStyle = DWORD(value);
        break;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        break;
    default:
        break;
    }
    return old;
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int, LONG_PTR)
{
    // Icons come from the desktop's application entry here.
    return IsWindow(hwnd) ? 1 : 0;
}

HWND SetFocus(HWND hwnd)
{
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    std::lock_guard<std::mutex> lock(g_windowMutex);
    HWND old = g_focus;
    // A handle without an SDL window leaves the focus where it is.
    if (sdl)
    {
        SDL_SetWindowInputFocus(sdl);
        g_focus = hwnd;
    }
    return old;
}

HWND SetActiveWindow(HWND hwnd)
{
    return SetFocus(hwnd);
}

// Reports the focus recorded in this process, not what the desktop has in front; it can be null.
HWND GetForegroundWindow()
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    return g_focus;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // Tested first, since such a handle belongs to a window of another process and has no SDL
    // window here.
    if (IsRemoteWindow(hwnd))
        return RaiseRemoteWindow(hwnd) ? TRUE : FALSE;
    SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd);
    if (!sdl)
        return FALSE;
    SDL_RaiseWindow(sdl);
    std::lock_guard<std::mutex> lock(g_windowMutex);
    g_focus = hwnd;
    return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        // A null argument matches any window, and the earliest created match wins.
        for (auto& entry : g_windows)
            if ((!className || entry.second.className == className) &&
                (!windowName || entry.second.title == windowName))
                return entry.first;
    }
    // Other processes are asked by class name alone, so a search that names a title ends here.
    if (!className || windowName)
        return nullptr;
    // Runs after the lock is released, so a slow answer from another process cannot hold up other
    // window calls.
    return FindRemoteWindow(className);
}

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    // No icon resources: a stand-in handle that only identifies the request.
    return reinterpret_cast<HICON>(const_cast<wchar_t*>(name));
}

// The handle is the name pointer itself, so nothing is loaded and nothing needs freeing.
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name)
{
    return reinterpret_cast<HCURSOR>(const_cast<wchar_t*>(name));
}
