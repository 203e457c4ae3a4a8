/*
 * Switches a scroll arrow between its child looks by their visibility. The looks are bound once
 * the arrow joins a parent, and the current one is remembered so that repeated calls change
 * nothing.
 */
#include "map/CMapMoveArrow.h"

#include "QOR/core/Log.h"

namespace game
{
namespace
{
QOR::CBaseObject* BindLook(QOR::CBaseObject* arrow, const char* name)
{
    QOR::CBaseObject* look = arrow->GetChild(name);
    if (!look)
        QOR::LogInfo("Map arrow %s has no look! %s", arrow->GetName().c_str(), name);
    return look;
}

void SetShown(QOR::CBaseObject* look, bool shown)
{
    if (look)
        look->SetVisible(shown);
}
} // namespace

CMapMoveArrow::CMapMoveArrow(const std::string& name) : CBaseObject(name) {}

CMapMoveArrow::~CMapMoveArrow() = default;

void CMapMoveArrow::OnAddedToParent()
{
    m_Look = LOOK_NORMAL;
    m_Normal = BindLook(this, "normal");
    m_Over = BindLook(this, "over");
    m_Disabled = BindLook(this, "disabled");
    // The two others are hidden here; the normal look keeps the visibility it was loaded with.
    SetShown(m_Over, false);
    SetShown(m_Disabled, false);
}

// Hides the disabled look too, so the look shown next stands alone.
void CMapMoveArrow::HideLooks()
{
    SetShown(m_Normal, false);
    SetShown(m_Over, false);
    SetShown(m_Disabled, false);
}

void CMapMoveArrow::ShowOver()
{
    if (m_Look == LOOK_OVER)
        return;
    HideLooks();
    m_Look = LOOK_OVER;
    SetShown(m_Over, true);
}

void CMapMoveArrow::ShowNormal()
{
    if (m_Look != LOOK_OVER)
        return;
    HideLooks();
    m_Look = LOOK_NORMAL;
    SetShown(m_Normal, true);
}
} // namespace game
