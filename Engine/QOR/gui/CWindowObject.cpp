/*
 * Runs a window's opening and closing as a small state machine driven by tweens. Show and Hide set
 * the state, call their hook and start scale, alpha and darkening tweens; the end callback of the
 * scale tween then finishes the transition. The mouse and update overrides let the base class and
 * its children go first and pass the result through Block.
 */
#include "QOR/gui/CWindowObject.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/core/DesignSize.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/render/CRender.h"
#include "QOR/tween/CTweenManager.h"

namespace QOR
{
namespace
{
const float kTweenTime = 0.15f;
// Half the widest window the layout is shown in (1366 pixels full screen).
const float kDarkeningHalfWidth = 683.0f;
} // namespace

CWindowObject::CWindowObject(const std::string& name) : CBaseObject(name) {}

CWindowObject::~CWindowObject()
{
    // The darkening tween writes into this object's own float.
    CancelTweens();
}

void CWindowObject::CancelTweens()
{
    CTweenManager* tweens = GetEngineTweenManager();
    if (!tweens)
        return;
    tweens->RemoveTween(&m_ScaleTween);
    tweens->RemoveTween(&m_AlphaTween);
    tweens->RemoveTween(&m_DarkTween);
}

int CWindowObject::OnMouseMove()
{
    return Block(CBaseObject::OnMouseMove());
}
int CWindowObject::OnMouseDown(int button)
{
    return Block(CBaseObject::OnMouseDown(button));
}
int CWindowObject::OnMouseUp(int button)
{
    return Block(CBaseObject::OnMouseUp(button));
}
int CWindowObject::Update()
{
    return Block(CBaseObject::Update());
}

int CWindowObject::Draw()
{
    // Without a renderer here only the darkening is skipped. It is drawn before the base call, so
    // the window and its children lie on top of it.
    CRender* render = m_Darker && IsVisible() ? GetGuiRender() : nullptr;
    if (render)
    {
        // One black line as wide as the widest window and as thick as the
        // layout is high covers everything behind the window.
        uint32_t alpha = FloatToByteBits(m_DarkeningAlpha);
        // Alpha fills the top byte, and the zero bytes below it make the colour black.
        render->DrawLine(Vector(-kDarkeningHalfWidth, 0.0f), Vector(kDarkeningHalfWidth, 0.0f), alpha << 24,
                         kDesignHeight * 0.5f);
    }
    return CBaseObject::Draw();
}

// The zero scale is also where the first Show starts, so a window from a layout grows from
// nothing.
void CWindowObject::LoadXmlAttributes(pugi::xml_node node)
{
    CBaseObject::LoadXmlAttributes(node);
    m_Modal = node.attribute("modal").as_bool(false);
    m_Darker = node.attribute("darker").as_bool(false);
    // A window from a layout stays invisible until Show.
    SetScale(Vector(0.0f, 0.0f, 0.0f));
    SetDisabled(true);
    SetVisible(false);
}

void CWindowObject::Show()
{
    // Must come first: the end callback of a hide still running would otherwise hide, and perhaps
    // destroy, the window being shown.
    CancelTweens();
    if (CBaseObject* parent = GetParent())
        parent->MoveChildToFront(this);
    else
        BringForward();
    m_State = STATE_SHOWING;
    OnShow();
    SetDisabled(false);
    SetVisible(true);
    // Starts the fade from transparent even when Show interrupts a half-finished hide.
    SetColor(Color(0.0f, 255.0f, 255.0f, 255.0f), true);

    CTweenManager* tweens = GetEngineTweenManager();
    if (!tweens)
        return;
    // Only this tween carries a callback; all three last equally long, so its end stands for the
    // whole transition. A window kept after hiding was left at scale 1.2 and so shrinks to 1 here.
    m_ScaleTween =
        tweens->AddScaleTween(this, 1.0f, 1.0f, kTweenTime, 0.0f, ShowTweenEnded, EASE_LINEAR, this);
    m_AlphaTween = tweens->AddAlphaTween(this, 255.0f, kTweenTime);
    m_DarkTween = tweens->AddValueTween(&m_DarkeningAlpha, 100.0f, kTweenTime);
}

void CWindowObject::Hide()
{
    // A window never shown is in STATE_IDLE and passes this test, so Hide runs in full on it.
    if (m_State == STATE_HIDING || m_State == STATE_HIDDEN)
        return;
    CancelTweens();
    m_State = STATE_HIDING;
    OnHide();
    // Disabled before the fade ends, so a closing modal window already stops blocking what is
    // behind it.
    SetDisabled(true);

    CTweenManager* tweens = GetEngineTweenManager();
    if (!tweens)
        return;
    m_ScaleTween =
        tweens->AddScaleTween(this, 1.2f, 1.2f, kTweenTime, 0.0f, HideTweenEnded, EASE_LINEAR, this);
    m_AlphaTween = tweens->AddAlphaTween(this, 0.0f, kTweenTime);
    m_DarkTween = tweens->AddValueTween(&m_DarkeningAlpha, 0.0f, kTweenTime);
}

void CWindowObject::ShowTweenEnded(void* data)
{
    auto* window = static_cast<CWindowObject*>(data);
    // Handles and state are settled before the hook, so an OnShown that calls Hide works and the
    // handles of its new tweens are not overwritten.
    window->m_ScaleTween = window->m_AlphaTween = window->m_DarkTween = -1;
    window->m_State = STATE_SHOWN;
    window->OnShown();
}

void CWindowObject::HideTweenEnded(void* data)
{
    auto* window = static_cast<CWindowObject*>(data);
    window->m_ScaleTween = window->m_AlphaTween = window->m_DarkTween = -1;
    window->m_State = STATE_HIDDEN;
    window->OnHidden();
    window->SetVisible(false);
    window->SetDisabled(true);
    // Asked after OnHidden, so that hook can still change the answer. Destroy comes last because
    // the window may be gone afterwards.
    if (window->IsDestroyOnHide())
        window->Destroy(); // a parentless window is deleted here
}
} // namespace QOR
