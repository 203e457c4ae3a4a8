/*
 * Fades an object out and then hides it. Start records the alpha, Update lowers it, and the step
 * that reaches the duration also hides the object; Finish jumps to the same end.
 */
#include "QOR/actions/CHideAction.h"

#include "QOR/gui/CBaseObject.h"
#include "QOR/tween/Easing.h"

namespace QOR
{
void CHideAction::Start()
{
    CBaseAction::Start();
    m_OwnTime = 0.0f;
    if (m_Duration <= 0.0f)
    {
        Finish();
        m_OwnTime = m_Duration;
        return;
    }
    m_StartAlpha = GetAlpha();
}

void CHideAction::Update()
{
    StepOwnTime();
    if (m_Duration <= 0.0f)
        return;
    // From a start alpha of 200, half the duration leaves 100.
    SetAlpha(EaseLinear(m_OwnTime, m_StartAlpha, -m_StartAlpha, m_Duration));
    if (m_OwnTime >= m_Duration && m_Object)
        m_Object->SetVisible(false);
}

void CHideAction::Finish()
{
    SetAlpha(0.0f);
    if (m_Object)
        m_Object->SetVisible(false);
}
} // namespace QOR
