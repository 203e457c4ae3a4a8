#pragma once
#include "common/CGameWindow.h"

#include <functional>

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// The end of a time-throw run: the level on which the time ran out, the
// run's play time and its score. Once fully shown it runs the opener's
// record check; "menu_button" (choice 0, to the title) or "restart_button"
// (choice 1) closes it, and the choice goes to the opener after the hide.
class CTimeThrowCompleteWindow : public game::CGameWindow
{
public:
    enum Choice
    {
        CHOICE_NONE = -1,
        CHOICE_TITLE = 0,
        CHOICE_RESTART = 1,
    };

    explicit CTimeThrowCompleteWindow(const std::string& name = "TimeThrowCompleteWindow")
        : game::CGameWindow(name)
    {
    }

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
    void OnShown() override;
    void OnHidden() override;

    void SetResult(int level, float runTime, int total);
    void SetOnShown(std::function<void()> onShown) { m_OnShown = std::move(onShown); }
    void SetOnChoice(std::function<void(int)> onChoice) { m_OnChoice = std::move(onChoice); }
    int GetChoice() const { return m_Choice; }

    QOR::CLabelObject* m_Values[3] = {nullptr, nullptr, nullptr};

private:
    int m_Level = 0;
    float m_RunTime = 0.0f;
    int m_Total = 0;
    int m_Choice = CHOICE_NONE;
    std::function<void()> m_OnShown;
    std::function<void(int)> m_OnChoice;
};
} // namespace quiltoras
