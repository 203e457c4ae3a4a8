#pragma once
#include "common/CGameWindow.h"

#include <functional>

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// The result of one finished time-throw level: its number in the run, the
// time it took, the time bonus its patches earned, its score and the run's
// total. The values are given before the run moves on to its next level.
// "next_level_button" closes it; then the opener's continuation runs.
class CTimeThrowEndWindow : public game::CGameWindow
{
public:
    explicit CTimeThrowEndWindow(const std::string& name = "TimeThrowEndWindow") : game::CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
    void OnHidden() override;
    // Opens with "level_complete_window".
    void Show() override;

    void SetResult(int runLevel, float elapsed, float bonus, int levelScore, int total);
    void SetContinuation(std::function<void()> continuation) { m_Continuation = std::move(continuation); }

    QOR::CLabelObject* m_Title = nullptr;
    QOR::CLabelObject* m_Values[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    int m_RunLevel = 0;
    float m_Elapsed = 0.0f;
    float m_Bonus = 0.0f;
    int m_LevelScore = 0;
    int m_Total = 0;
    std::function<void()> m_Continuation;
};
} // namespace quiltoras
