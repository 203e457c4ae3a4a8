/*
 * Builds an engine inside a temporary folder and drives it with posted window messages and a clock
 * moved by hand. The constructor sets the environment, clock, desktop and module path before it
 * makes the engine, and the destructor drops the engine before it undoes them. Input calls only
 * queue messages: Step dispatches the whole queue before its one update, while Turn leaves the
 * messages to the engine's own RunTurn.
 */
#include "support/EngineHarness.h"

#include "QOR/core/StringUtils.h"
#include "QOR/engine/COperatingSystem.h"
#include "d3d9/GlReadback.h"
#include "win32/TestHooks.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace qortest
{
EngineHarness::EngineHarness() : EngineHarness(Options()) {}

EngineHarness::EngineHarness(const Options& options)
{
    if (g_Engine)
        throw std::logic_error("EngineHarness: an engine already exists");
    std::filesystem::create_directories(m_Folder.PathOf("bin/Resources"));
    std::filesystem::create_directories(AppDataDir());
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
    {
        // The flag tells a variable that was unset from one set to an empty text, since the
        // destructor must unset the first and restore the second.
        m_HadXdg = true;
        m_OldXdg = xdg;
    }
    setenv("XDG_DATA_HOME", AppDataDir().c_str(), 1);

    // Screens are read after the engine has presented them.
    d3d9::KeepPresentedFrames(true);
    win32::ResetMessageQueue();
    win32::SetManualTime(options.startTime, false);
    win32::SetDesktopOverride(options.desktopWidth, options.desktopHeight, options.desktopDpi);
    std::wstring exe = QOR::Utf8ToWide(m_Folder.PathOf("bin/qor"));
    win32::SetModuleFileNameOverride(exe.c_str());

    m_Engine = std::make_unique<QOR::CGameEngine>();
    QOR::g_Engine = m_Engine.get();
}

EngineHarness::~EngineHarness()
{
    // The engine goes while g_Engine still points at it, so code run by its destructor can still
    // use the global.
    m_Engine.reset();
    QOR::g_Engine = nullptr;
    win32::ResetMessageQueue();
    win32::ClearManualTime();
    win32::SetDesktopOverride(0, 0, 0);
    win32::SetModuleFileNameOverride(nullptr);
    if (m_HadXdg)
        setenv("XDG_DATA_HOME", m_OldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::string EngineHarness::WriteResource(const std::string& relative, const std::string& bytes) const
{
    return m_Folder.Write("bin/Resources/" + relative, bytes);
}

bool EngineHarness::Init()
{
    // Set before the result is known: a failed Init also counts as done, and Start will not run it
    // again.
    m_Initialised = true;
    return m_Engine->Init();
}

void EngineHarness::Start()
{
    if (!m_Initialised)
        Init();
    m_Engine->RunStartUp();
    m_Engine->Load();
}

HWND EngineHarness::Window() const
{
    return m_Engine->m_OS->m_hWnd;
}

void EngineHarness::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(Window(), message, wParam, lParam);
}

void EngineHarness::MouseMove(int x, int y)
{
    // The casts keep the sign of a point left of or above the client area: -1 travels as 0xFFFF
    // and reads back as -1 from a signed short.
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(short(x)), WORD(short(y))));
}

void EngineHarness::MouseDown(int x, int y, int button)
{
    Post(button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, button == 2 ? MK_RBUTTON : MK_LBUTTON,
         MAKELPARAM(WORD(short(x)), WORD(short(y))));
}

void EngineHarness::MouseUp(int x, int y, int button)
{
    Post(button == 2 ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(WORD(short(x)), WORD(short(y))));
}

void EngineHarness::Click(int x, int y, int button)
{
    MouseMove(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void EngineHarness::Wheel(int notches)
{
    // The distance sits in the high word as a signed short: one notch back is -120, or 0xFF88.
    // More than 273 notches either way would not fit.
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(notches * WHEEL_DELTA))), 0);
}

void EngineHarness::KeyDown(UINT virtualKey)
{
    Post(WM_KEYDOWN, virtualKey, 1);
}

void EngineHarness::KeyUp(UINT virtualKey)
{
    // Repeat count 1, with bits 30 and 31 set as Windows does for a release: the key was down and
    // is now going up.
    Post(WM_KEYUP, virtualKey, LPARAM(1) | LPARAM(3) << 30);
}

void EngineHarness::PressKey(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

bool EngineHarness::Turn(DWORD ms)
{
    win32::AdvanceManualTime(ms);
    return m_Engine->m_OS->RunTurn();
}

void EngineHarness::Step(DWORD ms)
{
    DispatchAll();
    win32::AdvanceManualTime(ms);
    // A paused engine has still had its messages dispatched and its clock moved; only the update
    // and the drawing are left out.
    if (m_Engine->m_Paused)
        return;
    m_Engine->Update();
    m_Engine->Render();
}

void EngineHarness::Steps(int count, DWORD ms)
{
    for (int i = 0; i < count; ++i)
        Step(ms);
}

int EngineHarness::DispatchAll()
{
    int count = 0;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

void EngineHarness::AdvanceClock(DWORD ms)
{
    win32::AdvanceManualTime(ms);
}

DWORD EngineHarness::Now() const
{
    return timeGetTime();
}
} // namespace qortest
