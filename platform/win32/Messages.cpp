/*
 * Turns SDL input, termination signals and raise requests into one queue of window messages, and
 * serves the peek, translate, dispatch and post calls from it. Each PeekMessageW call with a valid
 * pointer first drains SDL's events, then takes pending signals and raises, and only then searches
 * the queue. The caller passes a removed message to TranslateMessage, which may put a character at
 * the front of the queue, and then to DispatchMessageW, which calls the window procedure. Quitting
 * is a flag beside the queue, not an entry in it. g_queueMutex guards the queue, the quit state
 * and the raise requests, because other threads may post; the SDL work happens inside
 * PeekMessageW.
 */
#include "win32/Internal.h"
#include "win32/SdlBridge.h"
#include "win32/TestHooks.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <mutex>

namespace win32::detail
{
namespace
{
// A message with two extras that MSG has no room for. PeekMessageW hands them to NoteKeyMessage
// when the message is removed.
struct QueuedMessage
{
    MSG msg{};
    wchar_t pairedChar = 0; // the character SDL reported with this key-down
    // True only for keys translated from SDL events; posted messages and generated characters
    // leave it false.
    bool fromDevice = false;
};

// Guards the variables down to g_raiseCount. It is not recursive, so nothing called while it is
// held may post a message. PushLocked takes the cursor lock under it, so code holding the cursor
// lock must not wait for this one.
std::mutex g_queueMutex;
std::deque<QueuedMessage> g_queue;
// Kept apart from the queue so that messages posted after the quit request are still delivered
// ahead of WM_QUIT.
bool g_quitPosted = false;
int g_quitCode = 0;
std::vector<std::wstring> g_raiseRequests;
// Counts windows raised, not requests: one request for a class with two SDL windows adds 2.
int g_raiseCount = 0;

// Set by the handler, which may run on any thread (the single-instance
// server's included), and taken by the main thread's message pump.
std::atomic<int> g_signalPending{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");
std::once_flag g_signalsOnce;

void OnTerminationSignal(int sig)
{
    // The exchange returns the old value, so the first signal finds 0 and merely leaves the flag
    // at 1. The message pump sets it back to 0, after which the next signal counts as a first one
    // again.
    if (g_signalPending.exchange(1) != 0)
    {
        // A second signal while the first is still being handled: give up
        // on the orderly path.
        std::signal(sig, SIG_DFL);
        // The default action must be restored before this, or the signal would only enter this
        // handler again. The signal is blocked while its handler runs, so it takes effect on
        // return.
        std::raise(sig);
    }
}

void InstallSignalHandlers()
{
    // PeekMessageW comes through here on each call, so the once-flag keeps the handlers from being
    // installed again and again.
    std::call_once(g_signalsOnce,
                   []
                   {
                       struct sigaction sa
                       {
                       };
                       sa.sa_handler = OnTerminationSignal;
                       sigemptyset(&sa.sa_mask);
                       // Lets interrupted system calls that support it resume instead of failing
                       // with EINTR.
                       sa.sa_flags = SA_RESTART;
                       sigaction(SIGINT, &sa, nullptr);
                       sigaction(SIGTERM, &sa, nullptr);
                   });
}

POINT CursorNow()
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

// Caller holds g_queueMutex.
void PushLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, wchar_t ch = 0,
                bool fromDevice = false)
{
    QueuedMessage q;
    q.msg.hwnd = hwnd;
    q.msg.message = message;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    q.msg.time = timeGetTime();
    // Takes g_cursorMutex while g_queueMutex is held. Mouse events store their position through
    // NoteMouse before pushing, so this picks up the new point.
    q.msg.pt = CursorNow();
    q.pairedChar = ch;
    q.fromDevice = fromDevice;
    g_queue.push_back(q);
}

// Buttons come from the caller's SDL mask, but Shift and Ctrl are read from SDL's state at the
// time of translation.
WPARAM MouseKeyFlags(Uint32 buttons)
{
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

// Packs x into the low word and y into the high word. Going through short keeps negative
// coordinates as two's complement: (-5, 10) becomes 0x000AFFFB, and a reader that sign-extends
// each word gets -5 back.
LPARAM PointParam(int x, int y)
{
    return MAKELPARAM(WORD(short(x)), WORD(short(y)));
}

// SDL reports the mouse relative to the window, while the stored cursor position is in desktop
// coordinates, so the window's origin is added. A handle without an SDL window counts as having
// its origin at 0, 0.
void NoteMouse(HWND hwnd, int x, int y)
{
    int wx = 0, wy = 0;
    if (SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd))
        SDL_GetWindowPosition(sdl, &wx, &wy);
    SetCursorPosition(wx + x, wy + y);
}

// Queues one WM_CHAR per wchar_t, starting at index from, each with a repeat count of 1. Caller
// holds g_queueMutex.
void PushText(HWND hwnd, const std::wstring& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        PushLocked(hwnd, WM_CHAR, WPARAM(text[i]), 1);
}

// Makes one key message, pairing a key-down with the text event that directly follows it. The
// first character travels inside the key message, for TranslateMessage to bring out later; further
// ones are queued as WM_CHAR at once. Setting consumedNext tells PumpSdl to skip the text event,
// which would otherwise be typed twice.
void TranslateKey(const SDL_KeyboardEvent& key, const SDL_Event* next, bool* consumedNext)
{
    HWND hwnd = WindowFromSdlId(key.windowID);
    KeyCode code = KeyFromSdl(int(key.keysym.scancode), int(key.keysym.sym));
    // An unmapped key makes no message and leaves the text event unconsumed, so its characters
    // still arrive as plain WM_CHAR messages.
    if (code.vk == 0)
        return;
    bool down = key.type == SDL_KEYDOWN;
    // Right Alt is AltGr on many layouts, which types characters: as on
    // Windows (where it is Ctrl+Alt) it does not make the key a system key.
    bool alt = (key.keysym.mod & KMOD_LALT) != 0 && (key.keysym.mod & KMOD_CTRL) == 0;
    bool system = alt || code.vk == VK_MENU || code.vk == VK_F10;
    // Repeat count 1 in the low word, scan code in bits 16 to 23, extended flag in bit 24, Alt in
    // bit 29. A first press of scan code 0x1E without Alt gives 0x001E0001.
    LPARAM lParam = 1 | LPARAM(code.scan & 0xFF) << 16 | (code.extended ? LPARAM(1) << 24 : 0) |
                    (alt ? LPARAM(1) << 29 : 0);
    // A release sets bit 30 (was down) and bit 31 (going up), turning 0x001E0001 into 0xC01E0001.
    // An auto-repeated press sets bit 30 alone.
    if (!down)
        lParam |= LPARAM(3) << 30;
    else if (key.repeat)
        lParam |= LPARAM(1) << 30;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    wchar_t ch = 0;
    std::wstring text;
    if (down && next && next->type == SDL_TEXTINPUT)
    {
        text = FromUtf8(next->text.text);
        if (!text.empty())
            ch = text[0];
        *consumedNext = true;
    }
    std::lock_guard<std::mutex> lock(g_queueMutex);
    PushLocked(hwnd, message, WPARAM(code.vk), lParam, ch, true);
    // For the text "ab", 'a' is paired with the key and 'b' is queued behind it. TranslateMessage
    // pushes to the front, so 'a' still comes out before 'b'.
    if (text.size() > 1)
        PushText(hwnd, text, 1);
}

void TranslateWindowEvent(const SDL_WindowEvent& we)
{
    HWND hwnd = WindowFromSdlId(we.windowID);
    std::lock_guard<std::mutex> lock(g_queueMutex);
    switch (we.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        PushLocked(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PushLocked(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PushLocked(hwnd, WM_ACTIVATEAPP, FALSE, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // As a window that tracks the mouse hears of it; the next move is back inside.
        PushLocked(hwnd, WM_MOUSELEAVE, 0, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    {
        // The size is asked of SDL because these three events do not carry it; it stays 0 by 0 if
        // the handle has no SDL window.
        int w = 0, h = 0;
        if (SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd))
            SDL_GetWindowSize(sdl, &w, &h);
        WPARAM kind = we.event == SDL_WINDOWEVENT_MAXIMIZED   ? SIZE_MAXIMIZED
                      : we.event == SDL_WINDOWEVENT_MINIMIZED ? SIZE_MINIMIZED
                                                              : SIZE_RESTORED;
        PushLocked(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(w), WORD(h)));
        break;
    }
    case SDL_WINDOWEVENT_MOVED:
        PushLocked(hwnd, WM_MOVE, 0, PointParam(we.data1, we.data2));
        break;
    default:
        break;
    }
}

void TranslateEvent(const SDL_Event& e, const SDL_Event* next, bool* consumedNext)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(e.key, next, consumedNext);
        break;
    case SDL_TEXTINPUT:
    {
        HWND hwnd = WindowFromSdlId(e.text.windowID);
        std::lock_guard<std::mutex> lock(g_queueMutex);
        PushText(hwnd, FromUtf8(e.text.text), 0);
        break;
    }
    case SDL_MOUSEMOTION:
    {
        HWND hwnd = WindowFromSdlId(e.motion.windowID);
        // Must come before the push, which stamps the message with the stored cursor position.
        NoteMouse(hwnd, e.motion.x, e.motion.y);
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // Consecutive motions fold into one so input never lags behind.
        if (!g_queue.empty() && g_queue.back().msg.message == WM_MOUSEMOVE && g_queue.back().msg.hwnd == hwnd)
            g_queue.pop_back();
        PushLocked(hwnd, WM_MOUSEMOVE, MouseKeyFlags(e.motion.state), PointParam(e.motion.x, e.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        HWND hwnd = WindowFromSdlId(e.button.windowID);
        NoteMouse(hwnd, e.button.x, e.button.y);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        // Other buttons have no message here; their position has been noted all the same.
        if (message == 0)
            break;
        std::lock_guard<std::mutex> lock(g_queueMutex);
        PushLocked(hwnd, message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
                   PointParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        HWND hwnd = WindowFromSdlId(e.wheel.windowID);
        // A flipped wheel reports the opposite sign, so it is turned back. Purely horizontal
        // scrolling has y at 0 and queues nothing.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches == 0)
            break;
        POINT p = CursorNow();
        // Key flags go in the low word and the signed distance in the high word: with WHEEL_DELTA
        // at 120, two notches up give 240 and one notch down gives -120, stored as 0xFF88. Unlike
        // the other mouse messages, this one carries desktop coordinates.
        WPARAM wParam = MAKEWPARAM(WORD(MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr))),
                                   WORD(short(notches * WHEEL_DELTA)));
        std::lock_guard<std::mutex> lock(g_queueMutex);
        PushLocked(hwnd, WM_MOUSEWHEEL, wParam, PointParam(p.x, p.y));
        break;
    }
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
    default:
        // SDL_QUIT is not used: closes arrive per window, signals through our handler.
        break;
    }
}

void PumpSdl()
{
    if (!VideoReady())
        return;
    SDL_PumpEvents();
    // The events are collected first so that a key-down can look at the event after it. A text
    // event that only arrives in a later batch is not paired and becomes ordinary WM_CHAR
    // messages.
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        events.push_back(e);
    for (size_t i = 0; i < events.size(); ++i)
    {
        const SDL_Event* next = i + 1 < events.size() ? &events[i + 1] : nullptr;
        bool consumedNext = false;
        TranslateEvent(events[i], next, &consumedNext);
        if (consumedNext)
            ++i;
    }
}

void HandleSignalsAndRaises()
{
    // Taking and clearing in one step means a signal that arrives just after this is kept for the
    // next pump.
    if (g_signalPending.exchange(0) != 0)
    {
        HWND main = FirstWindow();
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if (main)
            PushLocked(main, WM_CLOSE, 0, 0);
        else
        {
            // Nothing to close: end the message loop instead.
            g_quitPosted = true;
            g_quitCode = 0;
        }
    }
    std::vector<std::wstring> raises;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // Requests are moved out under the lock so that the window lookups and SDL calls below run
        // without it, and the inner lock can be taken again.
        raises.swap(g_raiseRequests);
    }
    for (const std::wstring& cls : raises)
        for (HWND hwnd : WindowsOfClass(cls))
            if (SDL_Window* sdl = win32::SdlWindowFromHwnd(hwnd))
            {
                SDL_RestoreWindow(sdl);
                SDL_RaiseWindow(sdl);
                std::lock_guard<std::mutex> lock(g_queueMutex);
                ++g_raiseCount;
            }
}

// A null hwnd accepts messages for any window, and a range of 0 to 0 accepts any message.
// Otherwise both ends count: 0x200 to 0x202 takes 0x202 but not 0x203.
bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi)
{
    if (hwnd && m.hwnd != hwnd)
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}
} // namespace

// Only records the class name, so a thread that must not call SDL can use it; the next
// PeekMessageW call does the raising.
void PostRaiseRequest(const std::wstring& className)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_raiseRequests.push_back(className);
}

void InstallTerminationHandlers()
{
    InstallSignalHandlers();
}
} // namespace win32::detail

using namespace win32::detail;

namespace win32
{
void ResetMessageQueue()
{
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.clear();
        g_quitPosted = false;
        g_quitCode = 0;
        g_raiseRequests.clear();
    }
    ResetKeyboard();
}

int GetRaiseRequestCount()
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    return g_raiseCount;
}
} // namespace win32

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    InstallSignalHandlers();
    PumpSdl();
    HandleSignalsAndRaises();
    QueuedMessage taken;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        auto it = g_queue.begin();
        while (it != g_queue.end() && !Matches(it->msg, hwnd, filterMin, filterMax))
            ++it;
        if (it == g_queue.end())
        {
            // The quit message comes only once the queue is empty, as posted.
            if (!g_quitPosted || !(filterMin == 0 && filterMax == 0))
                return FALSE;
            MSG quit{};
            quit.message = WM_QUIT;
            quit.wParam = WPARAM(g_quitCode);
            quit.time = timeGetTime();
            *msg = quit;
            if (removeFlags & PM_REMOVE)
                g_quitPosted = false;
            return TRUE;
        }
        taken = *it;
        if (removeFlags & PM_REMOVE)
            g_queue.erase(it);
    }
    *msg = taken.msg;
    // Only removal reports the message, so peeking at a key and then taking it does not count it
    // twice. The queue lock is already released here.
    if (removeFlags & PM_REMOVE)
        NoteKeyMessage(taken.msg, taken.pairedChar, taken.fromDevice);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    BYTE state[256];
    GetKeyboardState(state);
    wchar_t buffer[2] = {0, 0};
    // The key-down counts as translated even when it yields no character, hence TRUE.
    if (ToUnicode(UINT(msg->wParam), UINT((msg->lParam >> 16) & 0xFF), state, buffer, 1, 0) < 1)
        return TRUE;
    QueuedMessage q;
    // The character inherits the window, lParam, time and position of its key-down.
    q.msg = *msg;
    q.msg.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    q.msg.wParam = WPARAM(buffer[0]);
    std::lock_guard<std::mutex> lock(g_queueMutex);
    // At the front, so the character is seen before keys that were already waiting.
    g_queue.push_front(q);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    // Messages without a window, WM_QUIT among them, have no procedure to go to.
    if (!msg || !msg->hwnd)
        return 0;
    WNDPROC proc = WindowProcOf(msg->hwnd);
    if (!proc)
        return 0;
    // The system asks for the cursor shape before each mouse move.
    if (msg->message == WM_MOUSEMOVE)
        proc(msg->hwnd, WM_SETCURSOR, WPARAM(msg->hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_SYSKEYDOWN:
        // Bit 29 is the Alt flag set in TranslateKey. The close is posted, not carried out here,
        // so the window's own procedure gets to handle WM_CLOSE first.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29)))
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    default:
        return 0;
    }
}

// Calls the procedure directly on the calling thread, past the queue; an unknown window gives 0.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = WindowProcOf(hwnd);
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A null hwnd is allowed: such a message can be peeked without a window filter, but
    // DispatchMessageW passes it to nobody.
    if (hwnd && !IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_queueMutex);
    PushLocked(hwnd, msg, wParam, lParam);
    return TRUE;
}

// A second call before the quit is taken replaces the exit code; it does not add another WM_QUIT.
void PostQuitMessage(int exitCode)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_quitPosted = true;
    g_quitCode = exitCode;
}
