#pragma once
#include "QOR/core/Vector.h"

namespace QOR
{
class CGuiFactory;
class CTweenManager;

// The engine values the screen tree reads, taken from g_Engine. With no
// engine (tools, unit tests) they come from a detached state that starts at
// mouse (0, 0) and a 1024 x 768 screen, and that tests may set.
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
} // namespace QOR
