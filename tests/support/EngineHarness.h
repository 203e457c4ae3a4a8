#pragma once
// Builds the engine against a temporary data folder and drives it turn by
// turn with a manual millisecond clock, without the real message loop.
//
// Layout of the temporary folder (Root()):
//   bin/qor          the executable path the engine is told it runs from
//   bin/Resources/   the loose-file root (ResourcesDir()); "game.pack" goes in bin/
//   appdata/         $XDG_DATA_HOME while the harness lives, so saves stay here
//
// One harness at a time per process: it sets process-wide state (g_Engine,
// the clock, the module path, the message queue, XDG_DATA_HOME) and puts
// all of it back when destroyed. Main thread only.
#include "QOR/engine/CGameEngine.h"
#include "support/TempFolder.h"
#include "win32/Windows.h"

#include <memory>
#include <string>

namespace qortest
{
class EngineHarness
{
public:
    struct Options
    {
        // The manual clock's value when the harness starts.
        DWORD startTime = 100000;
        // Desktop size and DPI the platform reports; width 0 keeps the real one.
        int desktopWidth = 1920;
        int desktopHeight = 1080;
        int desktopDpi = 96;
    };

    EngineHarness();
    explicit EngineHarness(const Options& options);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    QOR::CGameEngine& Engine() { return *m_Engine; }
    const TempFolder& Folder() const { return m_Folder; }
    std::string Root() const { return m_Folder.Path(); }
    // With a trailing "/".
    std::string ResourcesDir() const { return m_Folder.PathOf("bin/Resources/"); }
    std::string AppDataDir() const { return m_Folder.PathOf("appdata"); }
    // Writes a loose data file, relative to the Resources folder.
    std::string WriteResource(const std::string& relative, const std::string& bytes) const;

    // The engine's Init (sine table, edition, archive, configuration).
    bool Init();
    // The start of the engine's run without its loop: metrics, window, timer,
    // device, then Load. Init is run first when it was not. Load applies the
    // current profile's full-screen setting (the default profile's is on), so
    // a test that needs the 1024 x 768 window calls SetFullscreen(false).
    // Engine().RunStartUp() alone stops before Load, still windowed.
    void Start();

    HWND Window() const;
    // Queues a message for the engine's window (taken by the next turns).
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Input at client pixels (button 0 left, 2 right).
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button = 0);
    void MouseUp(int x, int y, int button = 0);
    void Click(int x, int y, int button = 0);
    void Wheel(int notches);
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void PressKey(UINT virtualKey);

    // One turn of the engine's loop after the clock moved by ms: at most one
    // message, then Update and Render unless paused. False once the quit
    // message arrived.
    bool Turn(DWORD ms);
    // Every queued message first, then one Update and Render (unless
    // paused) after the clock moved by ms.
    void Step(DWORD ms);
    void Steps(int count, DWORD ms);
    // Takes and dispatches every queued message; no update. Returns how many.
    int DispatchAll();
    void AdvanceClock(DWORD ms);
    DWORD Now() const;

private:
    TempFolder m_Folder;
    std::unique_ptr<QOR::CGameEngine> m_Engine;
    std::string m_OldXdg;
    bool m_HadXdg = false;
    bool m_Initialised = false;
};
} // namespace qortest
