/*
 * Turns SDL keys into Windows key codes and keeps the key state that GetKeyboardState, GetKeyState
 * and ToUnicode answer from. NoteKeyMessage feeds it: a key message updates the state array, and a
 * key down also leaves its code and character in g_lastKeyDown, where ToUnicode looks first.
 * ToUnicode should therefore be called for a key before the next key down is noted. One mutex
 * guards both the array and that record, while KeyFromSdl reads constant tables only.
 */
#include "win32/Internal.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace win32::detail
{
namespace
{
std::mutex g_keyMutex;
// One byte per virtual key: 0x80 is set while the key is down, and 0x01 flips on each first press,
// which is how Caps Lock stays on after its release.
BYTE g_keyState[256];

// ch is 0 when no character came with the key down; ToUnicode then falls back to TableChar, which
// fromDevice limits to control characters.
struct LastKeyDown
{
    UINT vk = 0;
    wchar_t ch = 0;
    bool fromDevice = false;
};
LastKeyDown g_lastKeyDown;

// The extended flag separates keys that share a scan code: 0x1C is the main Return key without it
// and the keypad Enter with it, both as VK_RETURN.
struct ScanEntry
{
    SDL_Scancode sdl;
    UINT vk;
    UINT scan;
    bool extended;
};

// Keys other than letters and top-row digits, by position.
const ScanEntry kScanTable[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Indexed by letter, A first, with values that follow the key's place on the board: A is 0x1E, B
// is 0x30. The lookups rely on SDL numbering its letter scancodes in alphabetical order without
// gaps.
const UINT kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                              0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The left or right code behind a generic Shift, Control or Alt message.
UINT SidedKey(UINT vk, LPARAM lParam)
{
    // In a key message, lParam carries the scan code in bits 16 to 23 and the extended flag in bit
    // 24.
    UINT scan = UINT((lParam >> 16) & 0xFF);
    bool extended = (lParam >> 24) & 1;
    switch (vk)
    {
    case VK_SHIFT:
        // Neither Shift key has the extended flag, so only the right one's scan code, 0x36, tells
        // them apart.
        return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        // 0 tells NoteKeyMessage that the key has no left and right versions.
        return 0;
    }
}

// The caller holds g_keyMutex. Starting from 0x00, a first press of Caps Lock gives 0x81,
// auto-repeat leaves 0x81, the release gives 0x01 and the next press 0x80.
void SetDown(UINT vk, bool down, bool firstPress)
{
    if (vk > 255)
        return;
    BYTE toggle = g_keyState[vk] & 1;
    if (down && firstPress)
        toggle ^= 1;
    g_keyState[vk] = BYTE((down ? 0x80 : 0) | toggle);
}

bool Down(const BYTE* state, UINT vk)
{
    return (state[vk] & 0x80) != 0;
}

// What a key types on a US layout, for keys taken without SDL's text.
wchar_t TableChar(UINT vk, const BYTE* state, bool controlsOnly)
{
    switch (vk)
    {
    // These four keys come before the modifier tests, so they type the same with Ctrl held or with
    // controlsOnly set.
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    // Ctrl together with Alt does not count as Ctrl here, so such a key goes on to its ordinary
    // character.
    bool ctrl = Down(state, VK_CONTROL) && !Down(state, VK_MENU);
    // Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (vk >= 'A' && vk <= 'Z' && ctrl)
        return wchar_t(vk - 'A' + 1);
    if (controlsOnly || ctrl)
        return 0;
    bool shift = Down(state, VK_SHIFT);
    // Caps Lock counts by its toggle bit, not by whether the key is held.
    bool caps = (state[VK_CAPITAL] & 1) != 0;
    // Shift and Caps Lock cancel each other: with both on, 'A' (65) becomes 'a' (97).
    if (vk >= 'A' && vk <= 'Z')
        return wchar_t((shift != caps) ? vk : vk + 32);
    // The string is indexed by digit, so Shift+2 picks '@'. Caps Lock has no effect on digits.
    if (vk >= '0' && vk <= '9')
        return shift ? L")!@#$%^&*("[vk - '0'] : wchar_t(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return wchar_t('0' + (vk - VK_NUMPAD0));
    struct Pair
    {
        UINT vk;
        wchar_t plain, shifted;
    };
    static const Pair kPairs[] = {
        {VK_SPACE, L' ', L' '},     {VK_OEM_1, L';', L':'},     {VK_OEM_PLUS, L'=', L'+'},
        {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'},
        {VK_OEM_2, L'/', L'?'},     {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},
        {VK_OEM_5, L'\\', L'|'},    {VK_OEM_6, L']', L'}'},     {VK_OEM_7, L'\'', L'"'},
        {VK_OEM_102, L'\\', L'|'},  {VK_MULTIPLY, L'*', L'*'},  {VK_ADD, L'+', L'+'},
        {VK_SUBTRACT, L'-', L'-'},  {VK_DECIMAL, L'.', L'.'},   {VK_DIVIDE, L'/', L'/'},
    };
    for (const Pair& p : kPairs)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}
} // namespace

// The layout's letter is tried first, then letter and digit positions, then the table; an unknown
// key comes back with vk 0. On a French layout the key in the US Q position is labelled A, so it
// gets vk 'A' but keeps the scan code of its place, 0x10.
KeyCode KeyFromSdl(int scancode, int keycode)
{
    KeyCode code;
    // Letters follow the layout (what the key is labelled), as Windows' codes do.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
    {
        code.vk = UINT('A' + (keycode - SDLK_a));
        code.scan = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z
                        ? kLetterScan[scancode - SDL_SCANCODE_A]
                        : 0;
        return code;
    }
    // Reached when the layout puts no Latin letter on the key, as a Cyrillic one does; the US
    // letter of that position is used.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        code.vk = UINT('A' + (scancode - SDL_SCANCODE_A));
        code.scan = kLetterScan[scancode - SDL_SCANCODE_A];
        return code;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    {
        int index = scancode - SDL_SCANCODE_1; // 1..9 then 0
        code.vk = index == 9 ? UINT('0') : UINT('1' + index);
        // The digits' scan codes run on from 0x02 for 1, so 0, at index 9, gets 0x0B.
        code.scan = UINT(0x02 + index);
        return code;
    }
    for (const ScanEntry& e : kScanTable)
        if (int(e.sdl) == scancode)
        {
            code.vk = e.vk;
            code.scan = e.scan;
            code.extended = e.extended;
            return code;
        }
    return code;
}

void NoteKeyMessage(const MSG& msg, wchar_t pairedChar, bool fromDevice)
{
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up)
        return;
    UINT vk = UINT(msg.wParam);
    // Bit 30 is set when the key was already down, so auto-repeat does not flip the toggle bit.
    bool firstPress = down && ((msg.lParam >> 30) & 1) == 0;
    std::lock_guard<std::mutex> lock(g_keyMutex);
    SetDown(vk, down, firstPress);
    if (UINT sided = SidedKey(vk, msg.lParam))
    {
        SetDown(sided, down, firstPress);
        // The generic code is down while either side is.
        UINT left = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        // Each right code is the left one plus 1, such as VK_LSHIFT 0xA0 and VK_RSHIFT 0xA1.
        bool either = (g_keyState[left] & 0x80) || (g_keyState[left + 1] & 0x80);
        // Corrects what SetDown stored for the generic code: with both Shift keys held, releasing
        // one must leave VK_SHIFT down. The toggle bit is kept.
        g_keyState[vk] = BYTE((either ? 0x80 : 0) | (g_keyState[vk] & 1));
    }
    // A key up leaves the record alone. A key down without text stores 0, so an earlier character
    // cannot be taken for its own.
    if (down)
    {
        g_lastKeyDown.vk = vk;
        g_lastKeyDown.ch = pairedChar;
        g_lastKeyDown.fromDevice = fromDevice;
    }
}

void ResetKeyboard()
{
    std::lock_guard<std::mutex> lock(g_keyMutex);
    // Toggle bits go too, so Caps Lock reads as off until its next first press.
    std::memset(g_keyState, 0, sizeof g_keyState);
    g_lastKeyDown = LastKeyDown();
}
} // namespace win32::detail

using namespace win32::detail;

BOOL GetKeyboardState(BYTE* state)
{
    if (!state)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_keyMutex);
    std::memcpy(state, g_keyState, 256);
    return TRUE;
}

short GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    std::lock_guard<std::mutex> lock(g_keyMutex);
    BYTE s = g_keyState[virtualKey];
    // The down bit moves to bit 15, making the result negative while the key is held: 0x81 becomes
    // 0x8001, and 0x01 stays 1.
    return short(((s & 0x80) ? 0x8000 : 0) | (s & 1));
}

int ToUnicode(UINT virtualKey, UINT, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT)
{
    if (!buffer || bufferSize < 1 || !keyState || virtualKey > 255)
        return 0;
    // Working on a copy lets the lock go before the table lookup.
    LastKeyDown last;
    {
        std::lock_guard<std::mutex> lock(g_keyMutex);
        last = g_lastKeyDown;
    }
    wchar_t ch = 0;
    // The noted character counts only for the key it came with, and keyState plays no part in it.
    if (last.vk == virtualKey && last.ch != 0)
        ch = last.ch;
    else
        // A key from the device that SDL gave no text for types only the
        // control characters; posted keys use the whole table.
        ch = TableChar(virtualKey, keyState, last.vk == virtualKey && last.fromDevice);
    if (ch == 0)
        return 0;
    buffer[0] = ch;
    // The terminator is written only if there is room, and the returned 1 does not count it.
    if (bufferSize > 1)
        buffer[1] = L'\0';
    return 1;
}
