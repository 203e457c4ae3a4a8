/*
 * Keeps the values of a finished level from SetResult and turns them into label text in OnShow, so
 * they must be set before that. The button click only starts the hide; the continuation waits for
 * OnHidden.
 */
#include "quiltoras/CTimeThrowEndWindow.h"

#include "quiltoras/LabelTemplate.h"

#include <string>

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_end_time_throw.xml";
} // namespace

void CTimeThrowEndWindow::Init()
{
    LoadLayout(kLayout);
    m_Title = FindLabel(this, "title_text", kLayout);
    // The array counts from 0 and the layout's names from 1, so m_Values[0] is "result_value_1".
    // OnShow fills them in this order: elapsed time, bonus, level score, total.
    for (int i = 0; i < 4; ++i)
        m_Values[i] = FindLabel(this, ("result_value_" + std::to_string(i + 1)).c_str(), kLayout);
}

void CTimeThrowEndWindow::SetResult(int runLevel, float elapsed, float bonus, int levelScore, int total)
{
    m_RunLevel = runLevel;
    m_Elapsed = elapsed;
    m_Bonus = bonus;
    m_LevelScore = levelScore;
    m_Total = total;
}

void CTimeThrowEndWindow::Show()
{
    QOR::CWindowObject::Show();
    game::PlaySoundIfKnown("level_complete_window");
}

void CTimeThrowEndWindow::OnShow()
{
    FillLabelTemplate(m_Title, QOR::IntToWString(m_RunLevel));
    const std::wstring values[4] = {QOR::FormatTimeMMSS(m_Elapsed), QOR::FormatTimeMMSS(m_Bonus),
                                    QOR::IntToWString(m_LevelScore), QOR::IntToWString(m_Total)};
    for (int i = 0; i < 4; ++i)
        if (m_Values[i])
            m_Values[i]->SetText(values[i]);
}

void CTimeThrowEndWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "next_level_button")
        Hide();
}

void CTimeThrowEndWindow::OnHidden()
{
    // Moving the continuation out and clearing the member first lets it set a new one for a later
    // hide without that being wiped on return.
    std::function<void()> continuation = std::move(m_Continuation);
    m_Continuation = nullptr;
    if (continuation)
        continuation();
}
} // namespace quiltoras
