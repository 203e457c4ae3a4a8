#pragma once
// The game as a player meets it, for tests: the generated data set laid out
// beside a temporary executable (loose files or game.pack), the game's own
// set-up (game::PrepareGame), the engine started windowed at 1024 x 768 with
// its sound list loaded, then posted input in window pixels and stepped turns.
//
// The loose data set is a tree of symbolic links to the build's generated
// files and folders, so installing it is cheap; WriteResource, RemoveResource
// and SetConfig replace links by files and folders of the test's own and
// never write through into the build. Write loose files through them only.
//
// Objects are found by path: "Tape/tape_container/slot_2" walks direct
// children from the topmost open scene; a first part naming an open scene
// ("scene_map/level_3") starts from that scene instead.
//
// One harness at a time per process (it owns an EngineHarness). Main thread.
#include "support/EngineHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QOR
{
class CBaseObject;
class CBaseScene;
class CPlayerManager;
} // namespace QOR

namespace qortest
{
// The build's generated Resources folder, with a trailing "/".
std::string GeneratedDataRoot();
// False (with a message for the test) when the build generated no data set.
bool HasGeneratedData();

class GameHarness
{
public:
    enum class Source
    {
        Loose,
        Pack
    };
    struct Options
    {
        Source source = Source::Loose;
        EngineHarness::Options engine;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    EngineHarness& Host() { return m_Host; }
    QOR::CGameEngine& Engine() { return m_Host.Engine(); }

    // Before Start: a data file of the test's own, relative to Resources.
    // The engine reads an archive entry before a loose file, so with
    // Source::Pack this and SetConfig reach only what game.pack lacks (its
    // own settings, and so its splash as the first scene, hold).
    void WriteResource(const std::string& relative, const std::string& bytes);
    // Before Start: a data file the loose files no longer have.
    void RemoveResource(const std::string& relative);
    // Before Start: one "xml/config.xml" element set (added when missing).
    // type is "int", "float", "bool" or "string".
    void SetConfig(const std::string& key, const std::string& type, const std::string& value);
    // Before Start: the scene the engine opens first. Without it the game
    // opens no scene, and tests show the scenes they need themselves; the
    // data's own first scene is "scene_splash".
    void SetStartScene(const std::string& scene);

    // The game's set-up, the engine's start-up and load step, a 1024 x 768
    // window, then the sound list (unless the start scene is the splash or the
    // loading scene, whose loader thread reads it).
    void Start();

    // A turn of the game: queued input first, then update and draw after the
    // clock moved by ms.
    void Step(DWORD ms = 17) { m_Host.Step(ms); }
    // Turns of frameMs until ms have passed.
    void StepFor(DWORD ms, DWORD frameMs = 17);
    // Turns of frameMs until done() holds (true) or maxMs have passed (false).
    bool StepUntil(const std::function<bool()>& done, DWORD maxMs, DWORD frameMs = 17);

    // The topmost open scene, or null.
    QOR::CBaseScene* TopScene();
    QOR::CBaseObject* Find(const std::string& path);
    // The first object of that name anywhere under the open scenes, topmost first.
    QOR::CBaseObject* FindAnywhere(const std::string& name);
    // Layout point -> window pixel, as the engine maps the mouse back.
    POINT ToWindow(const QOR::Vector& design);
    // The centre of an object's box on screen, in window pixels.
    POINT CentreOf(QOR::CBaseObject* object);

    // Move over, press, release at the window pixel, one turn after each.
    void ClickAt(POINT p);
    // The same at the centre of the object found by path; false when missing.
    bool ClickObject(const std::string& path);
    // Press at from, move in steps to to (one turn each), release there.
    void Drag(POINT from, POINT to, int steps = 8);
    void PressKey(UINT virtualKey);
    // Letters, digits and spaces typed as posted key presses (Shift held for
    // capitals), one turn after each key.
    void TypeText(const std::string& text);

    // How often the sound list's sound was started (-1 when the list lacks
    // it). A short sound may have ended on the real-time null device before a
    // test looks, so tests ask whether it was started, not whether it plays.
    int PlayCount(const std::string& sound);

    // The profiles as saved: a second profile store of the game's profiles,
    // loaded from the engine's save folder.
    std::unique_ptr<QOR::CPlayerManager> SavedProfiles();

    // The last drawn frame, rows top first, 0xAARRGGBB; empty without GL.
    std::vector<uint32_t> Frame(UINT& width, UINT& height);
    // 0xAARRGGBB of the last drawn frame at a window pixel (0 outside).
    uint32_t PixelAt(POINT p);
    // Draws a frame and saves it as a PNG under the build's "screenshots"
    // folder (or at an absolute path). Returns the path written, or "".
    // QOR_SCREENSHOT_LOCALE=ru in the environment starts every game whose
    // test sets no locale in Russian and saves under "screenshots/ru".
    std::string SaveScreenshot(const std::string& name);

private:
    std::string MakeOwnFile(const std::string& relative);

    Options m_Options;
    EngineHarness m_Host;
    std::string m_StartScene;
    bool m_StartSceneSet = false;
    bool m_LocaleSet = false;
    bool m_Started = false;
};
} // namespace qortest
