/*
 * Changes an object's position or scale along a straight line. Current and Set pick the property
 * by channel, End works out the final value, and the rest of the code goes through these three.
 */
#include "QOR/actions/CVectorAction.h"

#include "QOR/gui/CBaseObject.h"
#include "QOR/tween/Easing.h"

namespace QOR
{
bool CVectorAction::LoadFromXml(pugi::xml_node node)
{
    m_Value = Vector(node.attribute("x").as_float(0.0f), node.attribute("y").as_float(0.0f), 0.0f);
    return LoadCommon(node);
}

Vector CVectorAction::Current() const
{
    if (!m_Object)
        return Vector();
    return m_Channel == CHANNEL_POSITION ? m_Object->GetPosition() : m_Object->GetScale();
}

void CVectorAction::Set(const Vector& value)
{
    if (!m_Object)
        return;
    if (m_Channel == CHANNEL_POSITION)
        m_Object->SetPosition(value);
    else
        m_Object->SetScale(value);
}

Vector CVectorAction::End(const Vector& start) const
{
    // From (10, 5), a value of (3, 0) ends at (13, 5) when relative and at (3, 0) when not.
    return m_Relative ? start + m_Value : m_Value;
}

void CVectorAction::Start()
{
    CBaseAction::Start();
    m_OwnTime = 0.0f;
    if (m_Duration <= 0.0f)
    {
        Set(End(Current())); // keeps the end's z
        m_OwnTime = m_Duration;
        return;
    }
    m_Start = Current();
}

void CVectorAction::Update()
{
    StepOwnTime();
    if (m_Duration <= 0.0f)
        return;
    // Taken from the stored start, not the current value, or a relative change would add its delta
    // again in every step.
    Vector end = End(m_Start);
    Set(Vector(EaseLinear(m_OwnTime, m_Start.x, end.x - m_Start.x, m_Duration),
               EaseLinear(m_OwnTime, m_Start.y, end.y - m_Start.y, m_Duration), 0.0f));
}

void CVectorAction::Finish()
{
    // An action that has not started has no start value yet, so it uses the object's present one.
    Set(End(IsStarted() ? m_Start : Current()));
}
} // namespace QOR
