/*
 * Runs a toggle button that shows one of five sprites, picked by a single state number. Mouse
 * movement switches between the plain and hover variants, and a release over the box swaps the
 * unchecked pair for the checked pair and tells the parent. Textures have to be set first, because
 * SetState ignores calls until the sprites exist. Pressing the button changes no state; the toggle
 * happens on release.
 */
#include "QOR/gui/CCheckBoxObject.h"

#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/StateSprites.h"

namespace QOR
{
CCheckBoxObject::CCheckBoxObject(const std::string& name) : CBaseObject(name) {}

CCheckBoxObject::~CCheckBoxObject() = default;

void CCheckBoxObject::SetAtlasTextures(const std::string& baseName)
{
    MakeSprites({baseName + "_normal", baseName + "_over", baseName + "_clicked", baseName + "_clicked_over",
                 baseName + "_disabled"});
}

void CCheckBoxObject::SetFolderTextures(const std::string& folder)
{
    MakeSprites({folder + "normal.png", folder + "over.png", folder + "clicked.png",
                 folder + "clicked_over.png", folder + "disabled.png"});
}

void CCheckBoxObject::MakeSprites(const std::string (&textures)[5])
{
    // The sprites are about to be replaced, so m_Current must not go on pointing at an old one.
    m_Current = nullptr;
    ReplaceStateSprites(*this, m_Children, m_SortMode == SORT_BY_LAYER,
                        {"normal", "over", "clicked", "clicked_over", "disabled"},
                        {textures[0], textures[1], textures[2], textures[3], textures[4]},
                        {&m_Normal, &m_Over, &m_Clicked, &m_ClickedOver, &m_DisabledSprite});

    // Forced: the new sprites all start shown, whatever the old state was.
    m_State = STATE_NONE;
    SetState(m_Disabled ? STATE_DISABLED : STATE_NORMAL);
}

void CCheckBoxObject::SetState(int state)
{
    // The five sprites are made as a set, so m_Normal alone tells whether they exist.
    if (!m_Normal || state == m_State)
        return;
    CGraphicsObject* sprites[5] = {m_Normal, m_Over, m_Clicked, m_ClickedOver, m_DisabledSprite};
    for (CGraphicsObject* sprite : sprites)
        sprite->SetVisible(false);
    m_State = state;
    // States count from 1 and the array from 0: STATE_CLICKED (3) picks sprites[2], which is
    // m_Clicked. A state outside 1 to 5 leaves m_Current alone.
    if (state >= STATE_NORMAL && state <= STATE_DISABLED)
        m_Current = sprites[state - 1];
    if (m_Current)
        m_Current->SetVisible(true);
}

void CCheckBoxObject::SetChecked(bool checked)
{
    SetState(checked ? STATE_CLICKED : STATE_NORMAL);
}

int CCheckBoxObject::OnMouseMove()
{
    // A hidden check box must not react where it cannot be seen.
    if (!m_Visible)
        return WALK_INACTIVE;
    if (IsContains(GetEngineMousePosition()))
    {
        // STATE_DISABLED matches neither branch, so hovering keeps the disabled sprite while still
        // reporting a hit.
        if (m_State == STATE_NORMAL)
            SetState(STATE_OVER);
        else if (m_State == STATE_CLICKED)
            SetState(STATE_CLICKED_OVER);
        return WALK_HIT;
    }
    if (m_State == STATE_OVER)
        SetState(STATE_NORMAL);
    else if (m_State == STATE_CLICKED_OVER)
        SetState(STATE_CLICKED);
    return WALK_NOT_HANDLED;
}

int CCheckBoxObject::OnMouseDown(int button)
{
    (void)button;
    if (!m_Visible)
        return WALK_INACTIVE;
    // There is no position test here: the hover state left by the last OnMouseMove decides.
    return m_State == STATE_OVER || m_State == STATE_CLICKED_OVER ? WALK_HIT : WALK_NOT_HANDLED;
}

int CCheckBoxObject::OnMouseUp(int button)
{
    (void)button;
    if (!m_Visible)
        return WALK_INACTIVE;
    bool hit = IsContains(GetEngineMousePosition());
    if (m_Disabled)
    {
        // The parent hears of a click on a disabled box, yet the event still counts as not
        // handled.
        if (hit)
            PassEventToParent(Event("disabled_click", 0), this);
        return WALK_NOT_HANDLED;
    }
    // The position is tested again on release, since the mouse may have left without a move being
    // seen; the box then drops its hover look and keeps its checked value.
    if (m_State == STATE_OVER)
    {
        if (!hit)
        {
            SetState(STATE_NORMAL);
            return WALK_NOT_HANDLED;
        }
        // The state changes before the event goes out, so a parent that calls IsChecked() in its
        // handler reads the new value.
        SetState(STATE_CLICKED_OVER);
        PassEventToParent(Event(EVENT_CHECK_ON, 0), this);
        return WALK_HIT;
    }
    if (m_State == STATE_CLICKED_OVER)
    {
        if (!hit)
        {
            SetState(STATE_CLICKED);
            return WALK_NOT_HANDLED;
        }
        SetState(STATE_OVER);
        PassEventToParent(Event(EVENT_CHECK_OFF, 0), this);
        return WALK_HIT;
    }
    return WALK_NOT_HANDLED;
}

void CCheckBoxObject::LoadXmlAttributes(pugi::xml_node node)
{
    TextureSource texture = ReadTextureSource(node);
    if (texture.folder)
        SetFolderTextures(texture.value);
    else
        SetAtlasTextures(texture.value);
    SetHotSpot(m_HotSpotType, Vector());
}

void CCheckBoxObject::OnDisabledChanged()
{
    SetState(m_Disabled ? STATE_DISABLED : STATE_NORMAL);
}
} // namespace QOR
