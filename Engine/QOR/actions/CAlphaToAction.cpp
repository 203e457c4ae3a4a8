/*
 * Fades an object by computing its alpha anew in each step from the value that Start read, so the
 * fade begins at the alpha the object has when the action's turn comes.
 */
#include "QOR/actions/CAlphaToAction.h"

#include "QOR/tween/Easing.h"

namespace QOR
{
bool CAlphaToAction::LoadFromXml(pugi::xml_node node)
{
    m_TargetAlpha = node.attribute("alpha").as_float(0.0f);
    return LoadCommon(node);
}

void CAlphaToAction::Start()
{
    CBaseAction::Start();
    m_OwnTime = 0.0f;
    if (m_Duration <= 0.0f)
    {
        SetAlpha(m_TargetAlpha);
        m_OwnTime = m_Duration;
        return;
    }
    m_StartAlpha = GetAlpha();
}

void CAlphaToAction::Update()
{
    StepOwnTime();
    // From 200 to 100 the change is -100, so half the duration gives 150.
    if (m_Duration > 0.0f)
        SetAlpha(EaseLinear(m_OwnTime, m_StartAlpha, m_TargetAlpha - m_StartAlpha, m_Duration));
}
} // namespace QOR
