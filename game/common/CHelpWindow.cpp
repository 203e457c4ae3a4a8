/*
 * Feeds clicks and mouse input to the page turner held by the base class. A press inside the
 * window starts a drag, moves carry the pages along, and either the mouse release or a click from
 * the pages container ends it.
 */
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
    // The window's width is the distance between pages, so page 3 rests two widths to the left.
    m_Turner.Init(m_Pages, kPageCount, GetSize().x);
}

void CHelpWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    CPagedWindow::DispatchEvent(event, sender);
    // When the base handles the mouse up, OnMouseUp returns before its Release; a click from the
    // container ends the drag here instead.
    if (event.type == QOR::EVENT_CLICK && sender && m_Pages && sender->GetName() == m_Pages->GetName())
        if (m_Turner.Release())
            UpdatePageLabel();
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
} // namespace game
