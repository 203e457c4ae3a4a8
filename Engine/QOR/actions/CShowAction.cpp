/*
 * Makes an object visible and raises its alpha to 255. The fade begins at 0 whatever alpha the
 * object had, so no start value is stored.
 */
#include "QOR/actions/CShowAction.h"

#include "QOR/gui/CBaseObject.h"
#include "QOR/tween/Easing.h"

namespace QOR
{
void CShowAction::Start()
{
    CBaseAction::Start();
    m_OwnTime = 0.0f;
    if (!m_Object)
        return;
    m_Object->SetVisible(true);
    if (m_Duration <= 0.0f)
    {
        SetAlpha(255.0f);
        m_OwnTime = m_Duration;
    }
    else
        SetAlpha(0.0f);
}

void CShowAction::Update()
{
    StepOwnTime();
    // Half the duration gives 127.5, which SetAlpha then turns into a byte.
    if (m_Duration > 0.0f)
        SetAlpha(EaseLinear(m_OwnTime, 0.0f, 255.0f, m_Duration));
}

void CShowAction::Finish()
{
    SetAlpha(255.0f);
    if (m_Object)
        m_Object->SetVisible(true);
}
} // namespace QOR
