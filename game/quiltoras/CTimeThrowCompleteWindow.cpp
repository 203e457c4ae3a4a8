/*
 * Holds the run's figures from SetResult until OnShow writes them into the labels that Init looked
 * up, so SetResult must come before OnShow. A click on either button is recorded as a choice and
 * starts the hide, and OnHidden then passes that choice on.
 */
#include "quiltoras/CTimeThrowCompleteWindow.h"

#include "quiltoras/LabelTemplate.h"

#include <string>

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_time_throw_complete.xml";
} // namespace

void CTimeThrowCompleteWindow::Init()
{
    LoadLayout(kLayout);
    for (int i = 0; i < 3; ++i)
        m_Values[i] = FindLabel(this, ("result_" + std::to_string(i + 1) + "_value").c_str(), kLayout);
}

void CTimeThrowCompleteWindow::SetResult(int level, float runTime, int total)
{
    m_Level = level;
    m_RunTime = runTime;
    m_Total = total;
}

void CTimeThrowCompleteWindow::OnShow()
{
    const std::wstring values[3] = {QOR::IntToWString(m_Level), QOR::FormatTimeMMSS(m_RunTime),
                                    QOR::IntToWString(m_Total)};
    for (int i = 0; i < 3; ++i)
        if (m_Values[i])
            m_Values[i]->SetText(values[i]);
}

void CTimeThrowCompleteWindow::OnShown()
{
    if (m_OnShown)
        m_OnShown();
}

void CTimeThrowCompleteWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // Nothing in this class sets m_Choice back to CHOICE_NONE, so the first accepted click decides
    // and clicks during the hide are ignored.
    if (event.type != QOR::EVENT_CLICK || !sender || m_Choice != CHOICE_NONE)
        return;
    if (sender->GetName() == "menu_button")
        m_Choice = CHOICE_TITLE;
    else if (sender->GetName() == "restart_button")
        m_Choice = CHOICE_RESTART;
    else
        return;
    Hide();
}

void CTimeThrowCompleteWindow::OnHidden()
{
    // The member is emptied before the call, so the callback can run once only and may itself set
    // a new one. A hide without a choice drops it uncalled.
    std::function<void(int)> onChoice = std::move(m_OnChoice);
    m_OnChoice = nullptr;
    if (onChoice && m_Choice != CHOICE_NONE)
        onChoice(m_Choice);
}
} // namespace quiltoras
