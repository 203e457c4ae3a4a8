#pragma once
#include "QOR/core/Vector.h"

#include <string>

namespace QOR
{
class CAtlasManager;
class CGuiFactory;
class CTweenManager;
class CRender;
class CResourceManager;
class CResourceMap;
class ITextureManager;
class CSceneManager;
class CSoundManager;
class CStencilClip;

// The engine values the screen tree reads, taken from g_Engine. With no
// engine (tools, unit tests) they come from a detached state that starts at
// mouse (0, 0), a 1024 x 768 screen and no keys down, and that tests may set.
Vector GetEngineMousePosition();
Vector GetEngineScreenSize();
void SetDetachedMousePosition(const Vector& position);
void SetDetachedScreenSize(const Vector& size);
// 1 while the key with that virtual-key code is down.
int GetEngineKeyState(int key);
void SetDetachedKeyState(int key, int state);
// The engine's gui factory; without an engine one detached factory of the process.
CGuiFactory& GetEngineGuiFactory();
// The engine's tween manager; without an engine one detached manager of the process.
CTweenManager& GetEngineTweenManager();

// The services sprites and layouts draw and load with: the engine's, each
// replaced by the one given to SetGuiServices where that is set (tests and
// tools that run without an engine or with a renderer of their own). Any of
// them may be null; callers then skip what needs it.
struct GuiServices
{
    CRender* render = nullptr;
    CResourceManager* resources = nullptr;
    const CResourceMap* resourceMap = nullptr;
    const CAtlasManager* atlases = nullptr;
    ITextureManager* textures = nullptr;
    CSoundManager* sounds = nullptr;
    CStencilClip* stencil = nullptr;
    std::string locale; // for "%LOCALE%" in image paths
};
GuiServices GetGuiServices();
// The renderer of GetGuiServices alone, cheap enough for every draw.
CRender* GetGuiRender();
// Plays the named sound of the services' sound manager; an unknown name, or
// no manager, plays nothing.
void PlayGuiSound(const std::string& name);
void SetGuiServices(const GuiServices& services);
// The engine's scene manager; without an engine one detached manager of the process.
CSceneManager& GetEngineSceneManager();
// The current turn's time step in seconds (capped by the engine).
double GetEngineTimeStep();
void SetDetachedTimeStep(double seconds);
// The engine's total time in seconds.
double GetEngineTotalTime();
void SetDetachedTotalTime(double seconds);
// The mouse-wheel amount of the last wheel message (120 a notch), which the
// caller takes: the engine's (or detached) amount becomes 0.
float TakeEngineWheelDelta();
void SetDetachedWheelDelta(float delta);
} // namespace QOR
