#include "QOR/gui/EngineAccess.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/scene/CSceneManager.h"
#include "QOR/sound/CSoundManager.h"
#include "QOR/tween/CTweenManager.h"

namespace QOR
{
namespace
{
Vector g_detachedMouse;
Vector g_detachedScreen(1024.0f, 768.0f, 0.0f);
unsigned char g_detachedKeys[256] = {};
GuiServices g_servicesOverride;
double g_detachedTimeStep = 0.0;
double g_detachedTotalTime = 0.0;
float g_detachedWheelDelta = 0.0f;
} // namespace

Vector GetEngineMousePosition()
{
    return g_Engine ? g_Engine->m_MousePos : g_detachedMouse;
}

Vector GetEngineScreenSize()
{
    return g_Engine ? g_Engine->m_CurrentSize : g_detachedScreen;
}

void SetDetachedMousePosition(const Vector& position)
{
    g_detachedMouse = position;
}

void SetDetachedScreenSize(const Vector& size)
{
    g_detachedScreen = size;
}

int GetEngineKeyState(int key)
{
    if (key < 0 || key >= 256)
        return 0;
    return g_Engine ? g_Engine->m_KeyStates[key] : g_detachedKeys[key];
}

void SetDetachedKeyState(int key, int state)
{
    if (key >= 0 && key < 256)
        g_detachedKeys[key] = static_cast<unsigned char>(state);
}

CGuiFactory& GetEngineGuiFactory()
{
    if (g_Engine)
        return g_Engine->m_GuiFactory;
    static CGuiFactory detached;
    return detached;
}

CTweenManager& GetEngineTweenManager()
{
    if (g_Engine)
        return g_Engine->m_TweenManager;
    static CTweenManager detached;
    return detached;
}

GuiServices GetGuiServices()
{
    GuiServices services;
    if (g_Engine)
    {
        services.render = &g_Engine->m_Render;
        services.textures = g_Engine->m_TextureManager;
        services.resources = &g_Engine->m_ResourceManager;
        services.resourceMap = &g_Engine->m_ResourceMap;
        services.atlases = &g_Engine->m_AtlasManager;
        services.locale = g_Engine->m_DisplayMetrics.GetLocale();
        services.sounds = &g_Engine->m_SoundManager;
        services.stencil = &g_Engine->m_StencilClip;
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
    if (!o.locale.empty())
        services.locale = o.locale;
    return services;
}

CRender* GetGuiRender()
{
    if (g_servicesOverride.render)
        return g_servicesOverride.render;
    return g_Engine ? &g_Engine->m_Render : nullptr;
}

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
CSceneManager& GetEngineSceneManager()
{
    if (g_Engine)
        return g_Engine->m_SceneManager;
    static CSceneManager detached;
    return detached;
}

double GetEngineTimeStep()
{
    return g_Engine ? g_Engine->m_TimeStep : g_detachedTimeStep;
}
void SetDetachedTimeStep(double seconds)
{
    g_detachedTimeStep = seconds;
}

double GetEngineTotalTime()
{
    return g_Engine ? g_Engine->m_TotalTime : g_detachedTotalTime;
}

void SetDetachedTotalTime(double seconds)
{
    g_detachedTotalTime = seconds;
}

float TakeEngineWheelDelta()
{
    float& delta = g_Engine ? g_Engine->m_WheelDelta : g_detachedWheelDelta;
    float taken = delta;
    delta = 0.0f;
    return taken;
}

void SetDetachedWheelDelta(float delta)
{
    g_detachedWheelDelta = delta;
}
} // namespace QOR
