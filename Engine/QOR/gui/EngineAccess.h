#pragma once
#include "QOR/core/Vector.h"

#include <cstdint>
#include <string>

class TheoraVideoManager;

namespace QOR
{
class CAtlasManager;
class CCursorObject;
class CDisplayMetrics;
class CFontManager;
class CGuiFactory;
class CRender;
class CResourceManager;
class CResourceMap;
class CSceneManager;
class CSoundManager;
class CStencilClip;
class CStringTable;
class CTweenManager;
class IFileSystem;
class ITextureManager;

// The services sprites and layouts draw and load with: the host's, each
// replaced by the one given to SetGuiServices where that is set (tests and
// tools that draw with a renderer of their own). Any of them may be null;
// callers then skip what needs it.
struct GuiServices
{
    CRender* render = nullptr;
    CResourceManager* resources = nullptr;
    const CResourceMap* resourceMap = nullptr;
    const CAtlasManager* atlases = nullptr;
    ITextureManager* textures = nullptr;
    CSoundManager* sounds = nullptr;
    CStencilClip* stencil = nullptr;
    IFileSystem* files = nullptr;
    TheoraVideoManager* videos = nullptr;
    std::string locale; // for "%LOCALE%" in image paths
};

// What the screen tree reads from the engine that runs it, all observed. The
// engine fills one with its own members and installs it for its life; a tree
// run without an engine (tests, tools) must install a stand-in of its own.
// With no host, the values read as zero (the screen as the design size) and
// the services as null, which every caller skips.
struct EngineHost
{
    const Vector* mousePosition = nullptr;
    const Vector* screenSize = nullptr;
    const uint8_t* keyStates = nullptr; // 256 entries, 1 while down
    const double* timeStep = nullptr;
    const double* totalTime = nullptr;
    float* wheelDelta = nullptr;
    std::wstring* typedText = nullptr;
    CGuiFactory* guiFactory = nullptr;
    CTweenManager* tweens = nullptr;
    CSceneManager* scenes = nullptr;
    CFontManager* fonts = nullptr;
    CStringTable* strings = nullptr;
    CCursorObject* cursor = nullptr;
    CDisplayMetrics* metrics = nullptr; // its locale goes into GuiServices
    GuiServices services;               // the locale there is ignored
};
// The host stays the caller's; it must outlive its installation. Null
// uninstalls. Returns the host installed before, for a caller to put back.
EngineHost* SetEngineHost(EngineHost* host);
EngineHost* GetEngineHost();

Vector GetEngineMousePosition();
Vector GetEngineScreenSize();
// 1 while the key with that virtual-key code is down.
int GetEngineKeyState(int key);
// The current turn's time step in seconds (capped by the engine).
double GetEngineTimeStep();
// The engine's total time in seconds.
double GetEngineTotalTime();
// The mouse-wheel amount of the last wheel message (120 a notch), which the
// caller takes: the host's amount becomes 0.
float TakeEngineWheelDelta();
// The text of the last key press, which the window procedure sets.
std::wstring* GetEngineTypedText();
CGuiFactory* GetEngineGuiFactory();
CTweenManager* GetEngineTweenManager();
CSceneManager* GetEngineSceneManager();
CFontManager* GetEngineFontManager();
CStringTable* GetEngineStringTable();
CCursorObject* GetEngineCursor();

GuiServices GetGuiServices();
// The renderer of GetGuiServices alone, cheap enough for every draw.
CRender* GetGuiRender();
// Plays the named sound of the services' sound manager; an unknown name, or
// no manager, plays nothing.
void PlayGuiSound(const std::string& name);
void SetGuiServices(const GuiServices& services);
} // namespace QOR
