/*
 * Shows the goals of the coming level and runs a continuation once the window has closed. SetGoals
 * only stores the numbers, and OnShow writes them into the labels found by Init, so both must have
 * run by then.
 */
#include "quiltoras/CTimeThrowStartWindow.h"

#include "quiltoras/LabelTemplate.h"

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_start_time_throw.xml";
} // namespace

void CTimeThrowStartWindow::Init()
{
    LoadLayout(kLayout);
    m_TitleLabel = FindLabel(this, "title_label", kLayout);
    m_Goal1Text = FindLabel(this, "goal_1_text_label", kLayout);
    m_Goal1Value = FindLabel(this, "goal_1_value_label", kLayout);
    m_Goal2Text = FindLabel(this, "goal_2_text_label", kLayout);
    m_Goal2Value = FindLabel(this, "goal_2_value_label", kLayout);
}

void CTimeThrowStartWindow::SetGoals(int runLevel, int patches, float seconds)
{
    m_RunLevel = runLevel;
    m_Patches = patches;
    m_Seconds = seconds;
}

void CTimeThrowStartWindow::OnShow()
{
    FillLabelTemplate(m_TitleLabel, QOR::IntToWString(m_RunLevel));
    // The first goal is the number of patches and the second the time in minutes and seconds; a
    // value label that was not found is skipped.
    if (m_Goal1Value)
        m_Goal1Value->SetText(QOR::IntToWString(m_Patches));
    if (m_Goal2Value)
        m_Goal2Value->SetText(QOR::FormatTimeMMSS(m_Seconds));
}

void CTimeThrowStartWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "ok_button")
        Hide();
}

void CTimeThrowStartWindow::OnHidden()
{
    // The member is cleared before the call, so a continuation set from inside it is kept for the
    // next hide.
    std::function<void()> continuation = std::move(m_Continuation);
    m_Continuation = nullptr;
    if (continuation)
        continuation();
}
} // namespace quiltoras
