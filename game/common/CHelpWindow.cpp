#include "common/CHelpWindow.h"

#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/EngineAccess.h"

namespace game
{
namespace
{
const char* const kLayout = "xml/screens/common/window_help.xml";
const char* const kPagesContainer = "pages_container";
const char* const kPageLabel = "page_label";
} // namespace

void CHelpWindow::Init()
{
    LoadLayout(kLayout);
    m_Pages = GetChild(kPagesContainer);
    m_PageLabel = dynamic_cast<QOR::CLabelObject*>(GetChild(kPageLabel));
    if (m_Pages)
        m_Pages->SetVisible(false);
    m_Turner.Init(m_Pages, kPageCount, GetSize().x);
}

void CHelpWindow::OnShow()
{
    UpdatePageLabel();
}

void CHelpWindow::UpdatePageLabel()
{
    ShowPageNumber(this, m_PageLabel, m_Turner.GetPage(), m_Turner.GetPageCount());
}

void CHelpWindow::Hide()
{
    m_Turner.Close();
    CGameWindow::Hide();
}

void CHelpWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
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
    else if (m_Pages && name == m_Pages->GetName())
    {
        if (m_Turner.Release())
            UpdatePageLabel();
    }
}

int CHelpWindow::OnMouseDown(int button)
{
    const int result = QOR::CBaseObject::OnMouseDown(button);
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    if (IsContains(QOR::GetEngineMousePosition()))
        m_Turner.Press(QOR::GetEngineMousePosition().x);
    return QOR::WALK_HIT;
}

int CHelpWindow::OnMouseMove()
{
    const int result = QOR::CBaseObject::OnMouseMove();
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    m_Turner.DragTo(QOR::GetEngineMousePosition().x);
    return QOR::WALK_NOT_HANDLED;
}

int CHelpWindow::OnMouseUp(int button)
{
    const int result = QOR::CBaseObject::OnMouseUp(button);
    if (result != QOR::WALK_NOT_HANDLED)
        return result;
    if (m_Turner.Release())
        UpdatePageLabel();
    return QOR::WALK_HIT;
}

int CHelpWindow::Draw()
{
    const int result = CGameWindow::Draw();
    DrawPagesClipped(*this, m_Pages);
    return result;
}
} // namespace game
