/*
 * Runs a push button as a small state machine in m_State, with one sprite shown per state. Moves
 * switch between normal and over, a press inside gives clicked, and only a release inside from
 * clicked plays the sound and runs the callback. The mouse methods replace the walks of
 * CBaseObject, so the button's children are not asked. WALK_HIT tells the parent to dispatch its
 * own event about the button.
 */
#include "QOR/gui/CButtonObject.h"

#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/StateSprites.h"

namespace QOR
{
CButtonObject::CButtonObject(const std::string& name) : CBaseObject(name) {}

CButtonObject::~CButtonObject() = default;

void CButtonObject::SetAtlasTextures(const std::string& baseName)
{
    MakeSprites({baseName + "_normal", baseName + "_over", baseName + "_clicked", baseName + "_disabled"});
}

void CButtonObject::SetFolderTextures(const std::string& folder)
{
    MakeSprites(
        {folder + "normal.png", folder + "over.png", folder + "clicked.png", folder + "disabled.png"});
}

void CButtonObject::MakeSprites(const std::string (&textures)[4])
{
    // The old sprites are about to be replaced, so the pointer to the one on show must not outlive
    // them.
    m_Current = nullptr;
    ReplaceStateSprites(*this, m_Children, m_SortMode == SORT_BY_LAYER,
                        {"normal", "over", "clicked", "disabled"},
                        {textures[0], textures[1], textures[2], textures[3]},
                        {&m_Normal, &m_Over, &m_Clicked, &m_DisabledSprite});

    // Forced: the new sprites all start shown, whatever the old state was.
    m_State = STATE_NONE;
    SetState(m_Disabled ? STATE_DISABLED : STATE_NORMAL);
}

void CButtonObject::SetCallback(CBaseObject* target, Callback callback)
{
    m_CallbackTarget = target;
    m_Callback = callback;
}

// States count from 1 and the array from 0, so STATE_OVER, 2, picks sprites[1], m_Over. With
// m_OnlyText set nothing is shown, but m_Current still follows the state, so SetOnlyText(false)
// can show the right sprite.
void CButtonObject::SetState(int state)
{
    if (!m_Normal || state == m_State)
        return;
    CGraphicsObject* sprites[4] = {m_Normal, m_Over, m_Clicked, m_DisabledSprite};
    for (CGraphicsObject* sprite : sprites)
        sprite->SetVisible(false);
    m_State = state;
    if (state >= STATE_NORMAL && state <= STATE_DISABLED)
        m_Current = sprites[state - 1];
    if (m_Current && !m_OnlyText)
        m_Current->SetVisible(true);
}

void CButtonObject::SetOnlyText(bool onlyText)
{
    m_OnlyText = onlyText;
    if (m_Current)
        m_Current->SetVisible(!onlyText);
}

// Only a change between normal and over counts as a hit. A clicked button stays clicked even when
// the mouse leaves it, and the release decides; a disabled one matches neither case.
int CButtonObject::OnMouseMove()
{
    // A hidden button must not react where it cannot be seen.
    if (!m_Visible)
        return WALK_INACTIVE;
    bool hit = IsContains(GetEngineMousePosition());
    if (hit && m_State == STATE_NORMAL)
    {
        SetState(STATE_OVER);
        PassEventToParent(Event(EVENT_MOUSE_ENTER, 0), this);
        return WALK_HIT;
    }
    if (!hit && m_State == STATE_OVER)
    {
        PassEventToParent(Event(EVENT_MOUSE_LEAVE, 0), this);
        SetState(STATE_NORMAL);
        return WALK_HIT;
    }
    return WALK_NOT_HANDLED;
}

int CButtonObject::OnMouseDown(int button)
{
    (void)button;
    if (!m_Visible)
        return WALK_INACTIVE;
    if (!m_Disabled && IsContains(GetEngineMousePosition()))
    {
        SetState(STATE_CLICKED);
        return WALK_HIT;
    }
    return WALK_NOT_HANDLED;
}

int CButtonObject::OnMouseUp(int button)
{
    (void)button;
    if (!m_Visible)
        return WALK_INACTIVE;
    bool hit = IsContains(GetEngineMousePosition());
    if (m_Disabled)
    {
        if (hit)
        {
            PassEventToParent(Event("disabled_click", 0), this);
            PlayGuiSound(m_DisabledSound);
        }
        // Not handled, although the event and sound went out, so objects below still get the
        // release.
        return WALK_NOT_HANDLED;
    }
    if (m_State != STATE_CLICKED)
        return WALK_NOT_HANDLED;
    if (!hit)
    {
        SetState(STATE_NORMAL);
        return WALK_NOT_HANDLED;
    }
    PlayGuiSound(m_ClickSound);
    // Set before the callback, so that a state the callback chooses, such as disabled, is not
    // overwritten afterwards.
    SetState(STATE_OVER);
    if (m_Callback)
        m_Callback(m_CallbackTarget, this);
    return WALK_HIT;
}

void CButtonObject::LoadXmlAttributes(pugi::xml_node node)
{
    std::string sound = node.attribute("sound").value();
    if (!sound.empty())
        m_ClickSound = sound;
    std::string disabledSound = node.attribute("disabled_sound").value();
    if (!disabledSound.empty())
        m_DisabledSound = disabledSound;
    // Set before the sprites are made, because SetState reads it when it shows the first one.
    m_OnlyText = node.attribute("only_text").as_bool(false);

    TextureSource texture = ReadTextureSource(node);
    if (texture.folder)
        SetFolderTextures(texture.value);
    else
        SetAtlasTextures(texture.value);
    // The base load set the hot spot before the sprites existed, so it is applied again now that
    // they do.
    SetHotSpot(m_HotSpotType, Vector());
}

void CButtonObject::OnDisabledChanged()
{
    // An enabled button starts as normal even under the mouse; the next move inside turns it to
    // over.
    SetState(m_Disabled ? STATE_DISABLED : STATE_NORMAL);
}
} // namespace QOR
