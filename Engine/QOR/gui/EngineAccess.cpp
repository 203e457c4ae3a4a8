/*
 * Gives the screen tree one place to reach the engine's input, clock and services through free
 * functions. Two pieces of file-wide state lie behind them: the installed host, which is only
 * pointed to, and a copied set of service overrides. Values are read through the host's pointers
 * at each call, so callers see the engine's current numbers.
 */
#include "QOR/gui/EngineAccess.h"

#include "QOR/core/CDisplayMetrics.h"
#include "QOR/core/DesignSize.h"
#include "QOR/sound/CSound.h"
#include "QOR/sound/CSoundManager.h"

namespace QOR
{
namespace
{
EngineHost* g_host = nullptr;
GuiServices g_servicesOverride;

// The caller names the field by pointer to member. A missing host and a null field are treated
// alike, and both give none.
template <class T> T ValueOf(const T* EngineHost::*field, T none)
{
    return g_host && g_host->*field ? *(g_host->*field) : none;
}

template <class T> T* ServiceOf(T* EngineHost::*field)
{
    return g_host ? g_host->*field : nullptr;
}
} // namespace

EngineHost* SetEngineHost(EngineHost* host)
{
    EngineHost* previous = g_host;
    g_host = host;
    return previous;
}

EngineHost* GetEngineHost()
{
    return g_host;
}

Vector GetEngineMousePosition()
{
    return ValueOf(&EngineHost::mousePosition, Vector());
}

Vector GetEngineScreenSize()
{
    return ValueOf(&EngineHost::screenSize, Vector(kDesignWidth, kDesignHeight, 0.0f));
}

int GetEngineKeyState(int key)
{
    // The range is tested before indexing because the table has 256 entries; codes such as -1 or
    // 256 read as not pressed.
    if (key < 0 || key >= 256 || !g_host || !g_host->keyStates)
        return 0;
    return g_host->keyStates[key];
}

double GetEngineTimeStep()
{
    return ValueOf(&EngineHost::timeStep, 0.0);
}

double GetEngineTotalTime()
{
    return ValueOf(&EngineHost::totalTime, 0.0);
}

// Reading consumes the amount: after one notch the first call gets 120 and a second gets 0, so
// only one object reacts to it.
float TakeEngineWheelDelta()
{
    float* delta = ServiceOf(&EngineHost::wheelDelta);
    if (!delta)
        return 0.0f;
    float taken = *delta;
    *delta = 0.0f;
    return taken;
}

std::wstring* GetEngineTypedText()
{
    return ServiceOf(&EngineHost::typedText);
}

CGuiFactory* GetEngineGuiFactory()
{
    return ServiceOf(&EngineHost::guiFactory);
}

CTweenManager* GetEngineTweenManager()
{
    return ServiceOf(&EngineHost::tweens);
}

CSceneManager* GetEngineSceneManager()
{
    return ServiceOf(&EngineHost::scenes);
}

CFontManager* GetEngineFontManager()
{
    return ServiceOf(&EngineHost::fonts);
}

CStringTable* GetEngineStringTable()
{
    return ServiceOf(&EngineHost::strings);
}

CCursorObject* GetEngineCursor()
{
    return ServiceOf(&EngineHost::cursor);
}

// Builds a merged copy, field by field. A null override lets the host's service through, so it
// can't be used to switch one off. A field added to GuiServices needs its own test here, or its
// override has no effect.
GuiServices GetGuiServices()
{
    GuiServices services;
    if (g_host)
    {
        services = g_host->services;
        // Replaces whatever locale was copied with the host's services; without metrics it becomes
        // empty until an override fills it.
        services.locale = g_host->metrics ? g_host->metrics->GetLocale() : std::string();
    }
    const GuiServices& o = g_servicesOverride;
    if (o.render)
        services.render = o.render;
    if (o.resources)
        services.resources = o.resources;
    if (o.resourceMap)
        services.resourceMap = o.resourceMap;
    if (o.atlases)
        services.atlases = o.atlases;
    if (o.textures)
        services.textures = o.textures;
    if (o.sounds)
        services.sounds = o.sounds;
    if (o.stencil)
        services.stencil = o.stencil;
    if (o.files)
        services.files = o.files;
    if (o.videos)
        services.videos = o.videos;
    if (!o.locale.empty())
        services.locale = o.locale;
    return services;
}

// Keeps the same precedence as GetGuiServices and must be changed along with it; it avoids copying
// the whole struct and its locale string.
CRender* GetGuiRender()
{
    if (g_servicesOverride.render)
        return g_servicesOverride.render;
    return g_host ? g_host->services.render : nullptr;
}

// Replaces the whole set, not single fields: passing a default GuiServices removes every override.
void SetGuiServices(const GuiServices& services)
{
    g_servicesOverride = services;
}

void PlayGuiSound(const std::string& name)
{
    CSoundManager* sounds = GetGuiServices().sounds;
    if (!sounds)
        return;
    if (CSound* sound = sounds->GetSound(name))
        sound->Play();
}
} // namespace QOR
