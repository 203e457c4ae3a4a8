/*
 * Draws the mouse cursor from a stored image and switches between it and the Windows arrow.
 */
#include "QOR/gui/CCursorObject.h"

#include "QOR/gui/EngineAccess.h"

#include "win32/Windows.h"

namespace QOR
{
CCursorObject::CCursorObject(const std::string& name) : CGraphicsObject(name)
{
    SetHotSpot(HS_UL, Vector());
    SetScaleF(0.75f, 0.75f, 0.0f);
}

void CCursorObject::SetCursorImage(const std::string& name, const std::string& path)
{
    m_Cursors[name] = path;
}

void CCursorObject::UpdateCursorTexture()
{
    if (m_Cursors.empty())
        return;
    m_CurrentCursor = m_Cursors.begin()->first;
    SetTexture(m_Cursors.begin()->second);
}

void CCursorObject::Show(bool show)
{
    if (CCursorObject* cursor = GetEngineCursor())
        cursor->SetVisible(show);
    // SetCursor(nullptr) takes the system cursor off the screen. IDC_ARROW loaded with a null
    // module is a shared stock cursor, so nothing has to be destroyed.
    if (show)
        SetCursor(nullptr);
    else
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}
} // namespace QOR
