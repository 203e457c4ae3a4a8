#include "QOR/gui/EngineAccess.h"

#include "QOR/core/CGameEngine.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/tween/CTweenManager.h"

namespace QOR
{
namespace
{
Vector g_detachedMouse;
Vector g_detachedScreen(1024.0f, 768.0f, 0.0f);
unsigned char g_detachedKeys[256] = {};
} // namespace

Vector GetEngineMousePosition() { return g_detachedMouse; }
Vector GetEngineScreenSize() { return g_detachedScreen; }
void SetDetachedMousePosition(const Vector& position) { g_detachedMouse = position; }
void SetDetachedScreenSize(const Vector& size) { g_detachedScreen = size; }

int GetEngineKeyState(int key) { return key >= 0 && key < 256 ? g_detachedKeys[key] : 0; }

void SetDetachedKeyState(int key, int state)
{
    if (key >= 0 && key < 256)
        g_detachedKeys[key] = static_cast<unsigned char>(state);
}

CGuiFactory& GetEngineGuiFactory()
{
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
} // namespace QOR
