#pragma once
#include "QOR/core/Vector.h"
#include "win32/WinTypes.h"

#include <string>

namespace QOR
{
class IOperatingSystem
{
public:
    virtual ~IOperatingSystem() = default;
    virtual bool CreateMainWindow() = 0;
    virtual void RunMessageLoop() = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual void SetFullscreen(bool on) = 0;
};

// The one main window, its window procedure and the message loop, which is
// also the frame loop. Everything here runs on the main thread; the window
// procedure writes the engine's input values (g_Engine must exist).
class COperatingSystem : public IOperatingSystem
{
public:
    static constexpr const wchar_t* kClassName = L"HarrowdelGameEngineClass";
    static constexpr const wchar_t* kInitialTitle = L"QOR: Game Engine";

    // Destroys the window if one was made (the ordinary run never does).
    ~COperatingSystem() override;

    // False when the window cannot be made.
    bool CreateMainWindow() override;
    // Returns when the quit flag is set or the quit message arrives.
    void RunMessageLoop() override;
    void SetTitle(const std::wstring& title) override;
    void SetFullscreen(bool on) override;

    // One turn of the loop: at most one message, then (unless paused) the
    // engine's Update and Render. False when the quit message arrived.
    bool RunTurn();

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // A point in client (or, in full screen, screen) pixels in layout
    // coordinates, by the engine's display metrics.
    static Vector MapMouse(float px, float py);

    HWND m_hWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    void PlaceCentred(HWND insertAfter, int width, int height);
};
} // namespace QOR
