/*
 * Connects a page turner to a window's buttons, label and drawing. Clicks go to the turner first,
 * and the label follows only when it accepts the turn.
 */
#include "common/CPagedWindow.h"

#include "QOR/gui/CLabelObject.h"

namespace game
{
void CPagedWindow::OnShow()
{
    UpdatePageLabel();
}

void CPagedWindow::UpdatePageLabel()
{
    ShowPageNumber(this, m_PageLabel, m_Turner.GetPage(), m_Turner.GetPageCount());
}

void CPagedWindow::Hide()
{
    // Closed before the window hides, so no page tween runs or starts during the hide animation.
    m_Turner.Close();
    CGameWindow::Hide();
}

void CPagedWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type != QOR::EVENT_CLICK || !sender)
        return;
    const std::string& name = sender->GetName();
    if (name == "close")
        Hide();
    else if (name == "left" || name == "right")
    {
        if (m_Turner.Turn(name == "left" ? -1 : 1))
            UpdatePageLabel();
    }
}

int CPagedWindow::Draw()
{
    const int result = CGameWindow::Draw();
    DrawPagesClipped(*this, m_Pages);
    return result;
}
} // namespace game
