/*
 * Makes the Win32 window, switches it between windowed and full screen, and drives the game turn
 * by turn. RunMessageLoop calls RunTurn, which hands a waiting message to WindowProc and then lets
 * the engine update and render from the state that message left in g_Engine. Mouse pixels pass
 * through MapMouse on both routes, mouse messages and the full-screen polling in RunTurn.
 * CreateMainWindow has to succeed before SetTitle or SetFullscreen, which work on m_hWnd.
 */
#include "QOR/engine/COperatingSystem.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CContainerObject.h"
#include "win32/Windows.h"

namespace QOR
{
namespace
{
const DWORD kFullscreenStyle = 0x80000008;
const DWORD kWindowedStyle =
    WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
const DWORD kWindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

typedef BOOL (*SetProcessDPIAwareFn)();

// Looks the function up at run time, so the program still starts on a system whose user32 lacks
// it. It has to run before the first window exists, which is why CreateMainWindow calls it first.
void DeclareDpiAware()
{
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32)
        return;
    FARPROC proc = GetProcAddress(user32, "SetProcessDPIAware");
    // The low byte of GetVersion is the major version; 6 and up pass the test below.
    DWORD major = GetVersion() & 0xFF;
    if (major > 5 && proc)
        reinterpret_cast<SetProcessDPIAwareFn>(reinterpret_cast<void (*)()>(proc))();
    FreeLibrary(user32);
}

bool IsModifierKey(UINT k)
{
    // The range from VK_LSHIFT to VK_RMENU takes in the left and right Shift, Control and Alt
    // codes. Plain VK_CONTROL lies outside it, so OnKeyDown tests that one itself.
    return k == 0 || k == VK_SHIFT || k == VK_MENU || (k >= VK_LSHIFT && k <= VK_RMENU);
}

void OnKeyDown(UINT k, LPARAM lParam)
{
    BYTE state[256];
    GetKeyboardState(state);
    wchar_t buffer[2] = {0, 0};
    // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E. A dead key makes the
    // result negative and a key without text makes it 0, and both leave m_TypedText as it was.
    int n = ToUnicode(k, UINT((lParam >> 16) & 0xFF), state, buffer, 1, 0);
    if (n >= 1 && k != VK_CONTROL && !IsModifierKey(k))
        g_Engine->m_TypedText = std::wstring(1, buffer[0]);
    // The text is stored before this call and the key state after it, so a handler can read the
    // new character while m_KeyStates still shows the key as it was before the message.
    g_Engine->m_SceneManager.OnKeyDown(int(k));
    if (k <= 255)
        g_Engine->m_KeyStates[k] = 1;
}

void OnKeyUp(UINT k)
{
    // Toggling on release means that holding F8, which repeats only the key-down message, switches
    // once.
    if (k == VK_F8)
        g_Engine->SetFullscreen(!g_Engine->m_Fullscreen);
    g_Engine->m_SceneManager.GetRoot()->OnKeyUp(int(k));
    if (k <= 255)
        g_Engine->m_KeyStates[k] = 0;
}

void Activate(bool active)
{
    g_Engine->m_Paused = !active;
    if (active)
    {
        g_Engine->m_SoundManager.ResumeAll();
        g_Engine->m_Render.CheckDevice();
        g_Engine->RestoreScenes();
        // The time spent inactive is not passed on as a step.
        g_Engine->m_TimeManager->GetDeltaTime();
    }
    else
    {
        g_Engine->m_SoundManager.PauseAll();
        g_Engine->m_Render.CheckDevice();
    }
}
} // namespace

COperatingSystem::~COperatingSystem()
{
    // DestroyWindow sends WM_DESTROY to WindowProc before it returns, so the engine's Quit runs
    // from here if g_Engine is still set.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

Vector COperatingSystem::MapMouse(float px, float py)
{
    const CDisplayMetrics& m = g_Engine->m_DisplayMetrics;
    Vector design = GetDesignSize();
    Vector scaled = m.GetScaledDesignSize();
    // The origin moves from the top left corner to the centre, then pixels are scaled to design
    // units. With a scaled width of 2000, a design width of 1000 and no letterbox, pixel 1500
    // gives (1500 - 1000) * 1000 / 2000 = 250.
    float x = (px - scaled.x / 2.0f + m.GetLetterboxX()) * design.x / scaled.x;
    float y = (py - scaled.y / 2.0f + m.GetLetterboxY()) * design.y / scaled.y;
    float half = m.GetVisibleArea().y / 2.0f;
    // Only y is held to the visible area; x may lie beyond it at either side.
    if (y < -half)
        y = -half;
    if (y > half)
        y = half;
    return Vector(x, y, 0.0f);
}

void COperatingSystem::PlaceCentred(HWND insertAfter, int width, int height)
{
    // A width of 800 on a 1920 pixel screen gives 960 - 400 = 560. A window larger than the screen
    // gets a negative position and overhangs equally on both sides.
    int x = int(float(GetSystemMetrics(SM_CXSCREEN)) * 0.5f - float(width) * 0.5f);
    int y = int(float(GetSystemMetrics(SM_CYSCREEN)) * 0.5f - float(height) * 0.5f);
    SetWindowPos(m_hWnd, insertAfter, x, y, width, height, SWP_SHOWWINDOW);
}

bool COperatingSystem::CreateMainWindow()
{
    DeclareDpiAware();
    Vector size = g_Engine->m_DisplayMetrics.GetWindowSize();
    RECT rect{0, 0, LONG(size.x), LONG(size.y)};
    DWORD exStyle = g_Engine->m_Fullscreen ? 0 : kWindowedExStyle;
    DWORD style = g_Engine->m_Fullscreen ? kFullscreenStyle : kWindowedStyle;
    // Grows the rectangle from the wanted client area to the outer window size. Borders push left
    // and top below zero, so the width has to be taken as right minus left.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);

    m_hInstance = reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &COperatingSystem::WindowProc;
    wc.hInstance = m_hInstance;
    wc.hIcon = LoadIconW(m_hInstance, MAKEINTRESOURCEW(101));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    wc.hIconSm = LoadIconW(m_hInstance, MAKEINTRESOURCEW(102));
    RegisterClassExW(&wc);

    int width = int(rect.right - rect.left);
    int height = int(rect.bottom - rect.top);
    // WindowProc already receives messages during this call, while m_hWnd is still null.
    m_hWnd = CreateWindowExW(exStyle, kClassName, kInitialTitle, style, 0, 0, width, height, nullptr, nullptr,
                             m_hInstance, nullptr);
    if (!m_hWnd)
        return false;
    SetWindowPos(m_hWnd, HWND_NOTOPMOST,
                 int(float(GetSystemMetrics(SM_CXSCREEN)) * 0.5f - float(rect.right) * 0.5f),
                 int(float(GetSystemMetrics(SM_CYSCREEN)) * 0.5f - float(rect.bottom) * 0.5f), width, height,
                 SWP_SHOWWINDOW);
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    UpdateWindow(m_hWnd);
    ShowCursor(FALSE);
    ShowCursor(TRUE);
    return true;
}

void COperatingSystem::SetTitle(const std::wstring& title)
{
    SetWindowTextW(m_hWnd, title.c_str());
}

void COperatingSystem::SetFullscreen(bool on)
{
    CGameEngine& engine = *g_Engine;
    HDC dc = GetDC(m_hWnd);
    int screenW = GetDeviceCaps(dc, HORZRES);
    int screenH = GetDeviceCaps(dc, VERTRES);
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(m_hWnd, dc);

    // Going back to a window uses the engine's current size, so a caller that wants another size
    // must set m_CurrentSize first. Compute must run before GetWindowSize is read below.
    Vector target = on ? Vector(float(screenW), float(screenH), 0.0f) : engine.m_CurrentSize;
    engine.m_DisplayMetrics.Compute(target, engine.m_CurrentSize);

    if (on)
    {
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, 0);
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, LONG_PTR(kFullscreenStyle));
        RECT rect{0, 0, LONG(target.x), LONG(target.y)};
        AdjustWindowRectEx(&rect, kFullscreenStyle, FALSE, 0);
        PlaceCentred(HWND_TOPMOST, int(rect.right - rect.left), int(rect.bottom - rect.top));
    }
    else
    {
        // Small screens keep full screen. The DPI ratio is taken in floating
        // point, so 120 DPI counts as 1.25 and not as 1.
        int w = int(float(screenW) / (float(dpiX > 0 ? dpiX : 96) / 96.0f));
        int h = int(float(screenH) / (float(dpiY > 0 ? dpiY : 96) / 96.0f));
        // At 1920x1080 and 144 DPI the ratio is 1.5, giving 1280x720, and the height forces full
        // screen. At 120 DPI the result is 1536x864 and the window is allowed.
        if (w <= 1152 || h <= 800)
        {
            engine.m_Fullscreen = true;
            // Set before the nested call, which passes m_CurrentSize to Compute.
            engine.m_CurrentSize = engine.m_FullscreenSize;
            // The nested call takes the other branch, so it goes one level deep. It also does the
            // icon, focus and device work, hence the early return.
            SetFullscreen(true);
            if (CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer())
                player->m_Fullscreen = true;
            return;
        }
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, LONG_PTR(kWindowedExStyle));
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, LONG_PTR(kWindowedStyle));
        Vector size = engine.m_DisplayMetrics.GetWindowSize();
        RECT rect{0, 0, LONG(size.x), LONG(size.y)};
        AdjustWindowRectEx(&rect, kWindowedStyle, FALSE, kWindowedExStyle);
        int width = int(rect.right - rect.left);
        int height = int(rect.bottom - rect.top);
        PlaceCentred(HWND_NOTOPMOST, width, height);
        // The first placement may yield a client area other than the one asked for, so the
        // difference is measured and added. If 768 rows were wanted and 760 came out, the height
        // grows by 8 and the window is centred again.
        RECT client{};
        GetClientRect(m_hWnd, &client);
        width += LONG(size.x) - (client.right - client.left);
        height += LONG(size.y) - (client.bottom - client.top);
        PlaceCentred(HWND_NOTOPMOST, width, height);
    }

    SetClassLongPtrW(m_hWnd, GCL_HICON,
                     reinterpret_cast<LONG_PTR>(LoadIconW(m_hInstance, MAKEINTRESOURCEW(101))));
    SetClassLongPtrW(m_hWnd, GCL_HICONSM,
                     reinterpret_cast<LONG_PTR>(LoadIconW(m_hInstance, MAKEINTRESOURCEW(102))));
    SetFocus(m_hWnd);
    UpdateWindow(m_hWnd);
    SetForegroundWindow(m_hWnd);
    SetActiveWindow(m_hWnd);
    // The device is created last, once the window has its final style and size.
    engine.m_Render.CreateDevice();
}

bool COperatingSystem::RunTurn()
{
    CGameEngine& engine = *g_Engine;
    MSG msg{};
    // Taking one message per turn keeps a busy queue from holding back frames. The short sleep is
    // used only when the queue is empty.
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // The quit message ends the turn before another frame is updated or drawn.
        if (msg.message == WM_QUIT)
            return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    else
        Sleep(1);

    if (engine.m_Paused)
    {
        // A paused turn still handles a message first, so the one that ends the pause gets
        // through.
        Sleep(100);
        return true;
    }
    if (engine.m_Fullscreen)
    {
        // In full screen the pointer is polled every turn, and screen pixels serve as client
        // pixels because the window covers the screen.
        POINT p{0, 0};
        GetCursorPos(&p);
        engine.m_MousePos = MapMouse(float(p.x), float(p.y));
        engine.m_SceneManager.GetRoot()->OnMouseMove();
    }
    engine.Update();
    engine.Render();
    return true;
}

void COperatingSystem::RunMessageLoop()
{
    // The flag is looked at between turns, so a turn in which it is set still runs to its end.
    while (!g_Engine->m_Quit)
        if (!RunTurn())
            return;
}

LRESULT COperatingSystem::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive while the engine is being torn down are not input.
    if (!g_Engine)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    CGameEngine& engine = *g_Engine;
    switch (message)
    {
    case WM_CLOSE:
    case WM_DESTROY:
        // Returning 0 without the default handling keeps WM_CLOSE from destroying the window; the
        // message loop ends the run instead.
        engine.Quit();
        return 0;
    case WM_SIZE:
        // Maximising is turned into full screen; other size changes are ignored.
        if (wParam == SIZE_MAXIMIZED)
            engine.SetFullscreen(true);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        engine.SetFullscreen(true);
        return 0;
    case WM_ACTIVATEAPP:
        Activate(wParam != 0);
        return 0;
    case WM_ENTERSIZEMOVE:
        // Windows runs its own loop while the user drags or resizes, so RunTurn does not come back
        // until that ends. Sound is paused for that time.
        engine.m_Paused = true;
        engine.m_SoundManager.PauseAll();
        engine.m_Render.CheckDevice();
        return 0;
    case WM_EXITSIZEMOVE:
        engine.m_Paused = false;
        engine.m_SoundManager.ResumeAll();
        engine.m_Render.CheckDevice();
        // Reading the delta and dropping it keeps the length of the drag out of the next step.
        engine.m_TimeManager->GetDeltaTime();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT)
        {
            // The custom cursor is drawn by the engine; the system's is hidden then.
            CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer();
            SetCursor(player && player->m_CustomCursor ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
            return 0;
        }
        ShowCursor(TRUE);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam), lParam);
        return 0;
    case WM_CHAR:
        // The character was already taken from the key-down message by OnKeyDown, so it is
        // swallowed here.
        return 0;
    case WM_KEYUP:
        OnKeyUp(UINT(wParam));
        return 0;
    case WM_MOUSELEAVE:
        engine.m_MouseInWindow = false;
        return 0;
    case WM_MOUSEMOVE:
        engine.m_MouseInWindow = true;
        // The position is stored before OnMouseMove, which takes no arguments and so has to find
        // it in the engine.
        engine.m_MousePos = MapMouse(float(GET_X_LPARAM(lParam)), float(GET_Y_LPARAM(lParam)));
        engine.m_SceneManager.GetRoot()->OnMouseMove();
        return 0;
    case WM_LBUTTONDOWN:
        // Buttons are passed as numbers, 0 for left and 2 for right.
        engine.m_SceneManager.GetRoot()->OnMouseDown(0);
        return 0;
    case WM_RBUTTONDOWN:
        engine.m_SceneManager.GetRoot()->OnMouseDown(2);
        return 0;
    case WM_LBUTTONUP:
        engine.m_SceneManager.GetRoot()->OnMouseUp(0);
        return 0;
    case WM_RBUTTONUP:
        engine.m_SceneManager.GetRoot()->OnMouseUp(2);
        return 0;
    case WM_MOUSEWHEEL:
        // The value replaces the previous one and is not summed. One standard notch is 120,
        // negative when the wheel turns towards the user.
        engine.m_WheelDelta = float(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
} // namespace QOR
