/*
 * Feeds SDL events, posted messages and signals into the message queue and checks which Win32
 * messages come out, in what order and with what parameters. QueueTest gives each test a fresh
 * queue and one window; its Push helpers stamp events with that window's SDL id, and Drain pulls
 * the resulting messages out without dispatching them. Messages reach g_received through
 * RecordingProc, mainly when a test dispatches what it drained. Keyboard tests also ask for the
 * key state and the typed character after the drain, since those follow from the messages already
 * taken.
 */
#include "support/Wait.h"
#include "win32/SdlBridge.h"
#include "win32/TestHooks.h"
#include "win32/Windows.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// A global because the window procedure is a plain function with no link to the fixture; SetUp
// empties it so that no test sees the calls of an earlier one.
std::vector<MSG> g_received;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    return 0;
}

struct QueueTest : testing::Test
{
    void SetUp() override
    {
        // State left by an earlier test must go before the window is made. The same class name is
        // registered for every test, so a repeated registration has to give a non-zero result as
        // well.
        win32::ResetMessageQueue();
        g_received.clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = L"QueueTestClass";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        hwnd = CreateWindowExW(0, L"QueueTestClass", L"queue test", WS_CAPTION, 0, 0, 320, 200, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        sdlId = SDL_GetWindowID(win32::SdlWindowFromHwnd(hwnd));
        // Creating the window can itself cause messages. They are taken out and the record is
        // emptied again, so the exact counts in the tests cover only what the test sends.
        Drain();
        g_received.clear();
    }
    void TearDown() override
    {
        // The reset comes last so that it also drops whatever destroying the window has queued.
        DestroyWindow(hwnd);
        win32::ResetMessageQueue();
    }
    std::vector<MSG> Drain()
    {
        std::vector<MSG> out;
        MSG m{};
        // PeekMessageW reports WM_QUIT like any other message, so the loop has to stop on it by
        // itself; the quit message is still part of the result.
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        {
            out.push_back(m);
            if (m.message == WM_QUIT)
                break;
        }
        return out;
    }
    // The modifier state is taken as given and not worked out from earlier keys, so a test that
    // holds Shift must pass KMOD_LSHIFT with each key.
    void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, int mod = KMOD_NONE, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = sdlId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = Uint16(mod);
        SDL_PushEvent(&e);
    }
    void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = sdlId;
        // Cuts text that is too long for the event's fixed array and always ends it with a zero.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = sdlId;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void PushButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = sdlId;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sdlId;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    HWND hwnd = nullptr;
    Uint32 sdlId = 0;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndQuitComesLast)
{
    // Posted first on purpose: the quit message must still come out after both messages posted
    // later.
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 1, 10, 20));
    ASSERT_TRUE(PostMessageW(hwnd, WM_USER + 2, 0, 0));
    MSG m{};
    // Only looks, so WM_USER + 1 is still there for the drain below.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    // The filter range holds a single message number, which takes the second message out past the
    // first.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 2));
    std::vector<MSG> rest = Drain();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].message, UINT(WM_USER + 1));
    EXPECT_EQ(rest[0].wParam, 10u);
    EXPECT_EQ(rest[0].lParam, 20);
    EXPECT_EQ(rest[1].message, UINT(WM_QUIT));
    EXPECT_EQ(rest[1].wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    // A handle that belongs to no window is refused.
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
}

TEST_F(QueueTest, DispatchCallsTheWindowProcedure)
{
    // MAKELPARAM puts x in the low word and y in the high word, so the value is 0x00060005.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    for (const MSG& m : Drain())
        DispatchMessageW(&m);
    // One posted message leads to two calls, as dispatching the move first asks the window for its
    // cursor.
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].message, UINT(WM_SETCURSOR)); // asked before the move
    EXPECT_EQ(LOWORD(g_received[0].lParam), HTCLIENT);
    EXPECT_EQ(g_received[1].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(g_received[1].lParam), 5);
}

TEST_F(QueueTest, KeysBecomeVirtualKeyCodes)
{
    struct Case
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int mod;
        UINT message;
        UINT vk;
    };
    // The key code follows the symbol, not the position. Left Alt turns a key into a system key,
    // but right Alt or Ctrl with Alt does not, and F10 is a system key without any modifier. Both
    // Shift keys give the common code 16.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, WM_KEYDOWN, 'A'},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_LSHIFT, WM_KEYDOWN, 'Z'},
        {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, WM_KEYDOWN, 'A'}, // the label counts, as on another layout
        {SDL_SCANCODE_1, SDLK_1, KMOD_NONE, WM_KEYDOWN, '1'},
        {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, WM_KEYDOWN, '0'},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, WM_KEYDOWN, 8},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, WM_KEYDOWN, 37},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, WM_KEYDOWN, 39},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, WM_KEYDOWN, 46},
        {SDL_SCANCODE_F8, SDLK_F8, KMOD_NONE, WM_KEYDOWN, 119},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, WM_KEYDOWN, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, WM_KEYDOWN, 27},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, WM_KEYDOWN, 32},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, WM_KEYDOWN, 16},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, WM_KEYDOWN, 16},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, WM_KEYDOWN, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, WM_SYSKEYDOWN, 18},
        {SDL_SCANCODE_C, SDLK_c, KMOD_LALT, WM_SYSKEYDOWN, 'C'},
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, WM_KEYDOWN, 'Q'},              // AltGr types
        {SDL_SCANCODE_C, SDLK_c, KMOD_LALT | KMOD_LCTRL, WM_KEYDOWN, 'C'}, // as does Ctrl+Alt
        {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, WM_SYSKEYDOWN, 121},
    };
    for (const Case& c : cases)
    {
        PushKey(SDL_KEYDOWN, c.scancode, c.sym, c.mod);
        PushKey(SDL_KEYUP, c.scancode, c.sym, c.mod);
        std::vector<MSG> got = Drain();
        ASSERT_EQ(got.size(), 2u) << c.vk;
        EXPECT_EQ(got[0].message, c.message) << c.vk;
        EXPECT_EQ(got[0].wParam, c.vk);
        // The key-up number is one above its key-down in both families: WM_KEYDOWN 0x100 and
        // 0x101, WM_SYSKEYDOWN 0x104 and 0x105.
        EXPECT_EQ(got[1].message, c.message + 1) << c.vk; // the matching key-up
        EXPECT_EQ(got[1].wParam, c.vk);
        // Bits 30 and 31 are both set on a key-up: the key was down before, and it is now being
        // released.
        EXPECT_EQ((got[1].lParam >> 30) & 3, 3) << c.vk;
    }
}

TEST_F(QueueTest, TheTypedCharacterIsKnownDuringItsKeyDown)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e, KMOD_LSHIFT);
    // The two bytes are UTF-8 for U+00C9: (0x03 << 6) | 0x09 = 0xC9. A table lookup for Shift+E
    // would give a plain E, so the accent shows that the event's text was used.
    PushText("\xC3\x89"); // what the layout made of it
    std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 2u); // the text travels with its key, not as a message of its own
    BYTE state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    // The high bit of an entry means the key is down. The common Shift entry is set along with the
    // left one, and the right one stays clear.
    EXPECT_TRUE(state[VK_SHIFT] & 0x80);
    EXPECT_TRUE(state[VK_LSHIFT] & 0x80);
    EXPECT_FALSE(state[VK_RSHIFT] & 0x80);
    wchar_t buffer[2] = {0, 0};
    EXPECT_EQ(ToUnicode('E', 0x12, state, buffer, 1, 0), 1);
    EXPECT_EQ(buffer[0], L'\u00C9');
    EXPECT_EQ(ToUnicode(VK_SHIFT, 0x2A, state, buffer, 1, 0), 0);

    // got[1] is the E key; got[0] is Shift, which types nothing. The character message appears
    // only after this call.
    TranslateMessage(&got[1]);
    MSG ch{};
    ASSERT_TRUE(PeekMessageW(&ch, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(ch.message, UINT(WM_CHAR));
    EXPECT_EQ(ch.wParam, WPARAM(0xC9));
}

TEST_F(QueueTest, PostedKeysTypeByTheUsTable)
{
    // The key state is built by hand and no SDL event is pushed, so there is no typed text and the
    // characters come from the key code and Shift alone.
    BYTE state[256] = {};
    wchar_t b[2] = {0, 0};
    struct Case
    {
        UINT vk;
        bool shift;
        wchar_t ch;
    };
    const Case cases[] = {{'A', false, L'a'},     {'A', true, L'A'},      {'1', true, L'!'},
                          {VK_BACK, false, 8},    {VK_OEM_2, true, L'?'}, {VK_NUMPAD0 + 7, false, L'7'},
                          {VK_SPACE, false, L' '}};
    for (const Case& c : cases)
    {
        state[VK_SHIFT] = c.shift ? 0x80 : 0;
        // Cleared each time so that a character left by the previous case cannot pass for a
        // result.
        b[0] = 0;
        EXPECT_EQ(ToUnicode(c.vk, 0, state, b, 1, 0), 1) << c.vk;
        EXPECT_EQ(b[0], c.ch) << c.vk;
    }
    state[VK_SHIFT] = 0;
    // Keys that type nothing return 0.
    EXPECT_EQ(ToUnicode(VK_F8, 0, state, b, 1, 0), 0);
    EXPECT_EQ(ToUnicode(VK_LEFT, 0, state, b, 1, 0), 0);
}

TEST_F(QueueTest, MouseMotionsFoldButNeverPastAButton)
{
    PushMotion(1, 1);
    PushMotion(2, 2);
    PushMotion(3, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4);
    PushMotion(7, 8);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 8);
    std::vector<MSG> got = Drain();
    // Six events give four messages: the first three moves become one at the last position (3, 4),
    // while the move to (7, 8) stays separate because the button press lies between.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 4);
    EXPECT_EQ(got[1].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(got[2].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(got[3].message, UINT(WM_RBUTTONUP));
    EXPECT_EQ(GET_X_LPARAM(got[3].lParam), 7);
}

TEST_F(QueueTest, WheelCloseFocusAndLeaving)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = sdlId;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Leaving is told (the next move tells the return); entering is not.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<MSG> got = Drain();
    // Six events but five messages, since entering the window gives none.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, UINT(WM_MOUSEWHEEL));
    // One wheel step is 120 units, and the sign is kept: -1 becomes -120.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), -120);
    EXPECT_EQ(got[1].message, UINT(WM_ACTIVATEAPP));
    EXPECT_EQ(got[1].wParam, WPARAM(FALSE));
    EXPECT_EQ(got[2].wParam, WPARAM(TRUE));
    EXPECT_EQ(got[3].message, UINT(WM_MOUSELEAVE));
    EXPECT_EQ(got[3].hwnd, hwnd);
    EXPECT_EQ(got[4].message, UINT(WM_CLOSE));
    EXPECT_EQ(got[4].hwnd, hwnd);
}

TEST_F(QueueTest, TerminationSignalsBecomeACloseOfTheWindow)
{
    for (int sig : {SIGTERM, SIGINT})
    {
        // raise returns only after the handler has run on this thread, so the close request is
        // already there for the drain.
        std::raise(sig);
        std::vector<MSG> got = Drain();
        ASSERT_EQ(got.size(), 1u) << sig;
        EXPECT_EQ(got[0].message, UINT(WM_CLOSE));
        EXPECT_EQ(got[0].hwnd, hwnd);
    }
}

// The handler runs on whichever thread takes the signal while the main thread
// keeps pumping: the flag between them must be safe to share.
TEST_F(QueueTest, TerminationSignalTakenOnAnotherThreadClosesTheWindow)
{
    std::thread other([] { std::raise(SIGTERM); });
    std::vector<MSG> got;
    qortest::WaitUntil(
        [&]
        {
            // Each try replaces got, so the condition turns true with the first drain that brings
            // something and keeps that result.
            got = Drain();
            return !got.empty();
        },
        2.0);
    // Joined before the assertion, which leaves the function on failure: destroying a thread that
    // is still joinable ends the program.
    other.join();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, UINT(WM_CLOSE));
    EXPECT_EQ(got[0].hwnd, hwnd);
}

TEST_F(QueueTest, CursorCountAndPosition)
{
    // The calls move a display counter and return its new value. Hiding and showing once brings it
    // back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(nullptr);
    // SetCursor returns the cursor that was set before, here the null from the line above.
    EXPECT_EQ(SetCursor(arrow), nullptr);
    SetCursorPos(12, 34);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 34);
}
} // namespace
