/*
 * Moves an object along a quadratic curve. The first point is read from the object in Start, and
 * each Update computes the position anew from the share of the duration used.
 */
#include "QOR/actions/CMoveToBezierAction.h"

#include "QOR/core/Geometry.h"
#include "QOR/gui/CBaseObject.h"

#include <algorithm>

namespace QOR
{
bool CMoveToBezierAction::LoadFromXml(pugi::xml_node node)
{
    m_Target = Vector(node.attribute("x").as_float(0.0f), node.attribute("y").as_float(0.0f), 0.0f);
    m_Control = Vector(node.attribute("bx").as_float(0.0f), node.attribute("by").as_float(0.0f), 0.0f);
    return LoadCommon(node);
}

void CMoveToBezierAction::Start()
{
    CBaseAction::Start();
    m_OwnTime = 0.0f;
    if (!m_Object)
        return;
    if (m_Duration <= 0.0f)
    {
        m_Object->SetPosition(m_Target);
        m_OwnTime = m_Duration;
    }
    m_Start = m_Object->GetPosition();
}

void CMoveToBezierAction::Update()
{
    StepOwnTime();
    if (!m_Object)
        return;
    // 0.5 seconds of 2 give 0.25. Without a duration the share is 1, the target itself, and
    // nothing is divided by zero.
    float t = m_Duration > 0.0f ? std::min(m_OwnTime / m_Duration, 1.0f) : 1.0f;
    m_Object->SetPosition(GetBezierPoint(m_Start, m_Control, m_Target, t));
}

void CMoveToBezierAction::Finish()
{
    if (m_Object)
        m_Object->SetPosition(m_Target);
}
} // namespace QOR
