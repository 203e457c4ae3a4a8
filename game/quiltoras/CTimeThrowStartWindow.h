#pragma once
#include "common/CGameWindow.h"

#include <functional>

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// The goals of a time-throw level before it starts: its number in the run,
// its patches and its time. "ok_button" closes it; then the opener's
// continuation starts play (or the tutorial).
class CTimeThrowStartWindow : public game::CGameWindow
{
public:
    explicit CTimeThrowStartWindow(const std::string& name = "TimeThrowStartWindow") : game::CGameWindow(name)
    {
    }

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
    void OnHidden() override;

    void SetGoals(int runLevel, int patches, float seconds);
    void SetContinuation(std::function<void()> continuation) { m_Continuation = std::move(continuation); }

    QOR::CLabelObject* m_TitleLabel = nullptr;
    QOR::CLabelObject* m_Goal1Text = nullptr;
    QOR::CLabelObject* m_Goal1Value = nullptr;
    QOR::CLabelObject* m_Goal2Text = nullptr;
    QOR::CLabelObject* m_Goal2Value = nullptr;

private:
    int m_RunLevel = 0;
    int m_Patches = 0;
    float m_Seconds = 0.0f;
    std::function<void()> m_Continuation;
};
} // namespace quiltoras
