#pragma once
// A stand-in for the engine's side of the screen tree, for tests that run gui
// objects, actions and scenes without an engine: its own factory, tweens,
// scene manager, fonts, strings and input values, installed as the host while
// it lives (the host before it comes back when it goes). Declare it before
// the objects under test so that they go first. Main thread only.
#include "QOR/actions/CActionHelper.h"
#include "QOR/core/DesignSize.h"
#include "QOR/core/Vector.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"
#include "QOR/text/CFontManager.h"
#include "QOR/text/CStringTable.h"
#include "QOR/tween/CTweenManager.h"

#include <cstdint>
#include <string>

namespace qortest
{
class DetachedEngine
{
public:
    DetachedEngine();
    ~DetachedEngine();
    DetachedEngine(const DetachedEngine&) = delete;
    DetachedEngine& operator=(const DetachedEngine&) = delete;

    // The stand-in installed last, or null.
    static DetachedEngine* Current();

    QOR::Vector mouse;
    QOR::Vector screen{QOR::kDesignWidth, QOR::kDesignHeight, 0.0f};
    uint8_t keys[256] = {};
    double timeStep = 0.0;
    double totalTime = 0.0;
    float wheelDelta = 0.0f;
    std::wstring typedText;
    QOR::CGuiFactory guiFactory;
    QOR::CTweenManager tweens;
    QOR::CActionHelper actions;
    QOR::CFontManager fonts;
    QOR::CStringTable strings;
    QOR::CSceneManager scenes;
    QOR::EngineHost host;

private:
    QOR::EngineHost* m_Previous = nullptr;
    DetachedEngine* m_PreviousStandIn = nullptr;
};

// Set the values of the current stand-in; with none the test program aborts.
void SetDetachedMousePosition(const QOR::Vector& position);
void SetDetachedScreenSize(const QOR::Vector& size);
void SetDetachedKeyState(int key, int state);
void SetDetachedTimeStep(double seconds);
void SetDetachedTotalTime(double seconds);
void SetDetachedWheelDelta(float delta);
} // namespace qortest
