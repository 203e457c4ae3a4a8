#include "support/DetachedEngine.h"

#include <cstdio>
#include <cstdlib>

namespace qortest
{
namespace
{
DetachedEngine* g_current = nullptr;

DetachedEngine* Installed()
{
    if (!g_current)
    {
        // A value set on no stand-in would silently go nowhere.
        std::fprintf(stderr, "no DetachedEngine stand-in is installed\n");
        std::abort();
    }
    return g_current;
}
} // namespace

DetachedEngine::DetachedEngine()
{
    host.mousePosition = &mouse;
    host.screenSize = &screen;
    host.keyStates = keys;
    host.timeStep = &timeStep;
    host.totalTime = &totalTime;
    host.wheelDelta = &wheelDelta;
    host.typedText = &typedText;
    host.guiFactory = &guiFactory;
    host.tweens = &tweens;
    host.scenes = &scenes;
    host.fonts = &fonts;
    host.strings = &strings;
    scenes.SetServices(&tweens, &actions, nullptr);
    m_Previous = QOR::SetEngineHost(&host);
    m_PreviousStandIn = g_current;
    g_current = this;
}

DetachedEngine::~DetachedEngine()
{
    // The scenes go first, while their tweens can still be dropped.
    scenes.DestroyScenes();
    QOR::SetEngineHost(m_Previous);
    g_current = m_PreviousStandIn;
}

DetachedEngine* DetachedEngine::Current()
{
    return g_current;
}

void SetDetachedMousePosition(const QOR::Vector& position)
{
    Installed()->mouse = position;
}

void SetDetachedScreenSize(const QOR::Vector& size)
{
    Installed()->screen = size;
}

void SetDetachedKeyState(int key, int state)
{
    DetachedEngine* d = Installed();
    // A key outside 0..255 changes nothing, as 256 would fall past the array. The state is cut to
    // its low byte: 0x180 is stored as 0x80.
    if (key >= 0 && key < 256)
        d->keys[key] = static_cast<uint8_t>(state);
}

void SetDetachedTimeStep(double seconds)
{
    Installed()->timeStep = seconds;
}

void SetDetachedTotalTime(double seconds)
{
    Installed()->totalTime = seconds;
}

void SetDetachedWheelDelta(float delta)
{
    Installed()->wheelDelta = delta;
}
} // namespace qortest
