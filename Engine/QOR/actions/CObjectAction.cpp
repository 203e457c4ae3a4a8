/*
 * Supplies timed object actions with attribute reading, a clock of their own and access to the
 * object's alpha. The clock stops exactly at the duration, which is what IsFinished waits for.
 */
#include "QOR/actions/CObjectAction.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/EngineAccess.h"

#include <algorithm>

namespace QOR
{
CObjectAction::CObjectAction(CBaseObject* object, float time, float blockTime)
    : m_Object(object), m_Duration(time)
{
    m_BlockTime = blockTime < 0.0f ? time : blockTime;
}

bool CObjectAction::LoadCommon(pugi::xml_node node)
{
    m_Object = FindActionObject(node.attribute("object_id").as_string(""));
    m_Duration = node.attribute("time").as_float(0.0f);
    float block = node.attribute("block_time").as_float(0.0f);
    // A block_time of -1 with a time of 3 blocks for 3 seconds; a missing block_time reads as 0.
    m_BlockTime = block < 0.0f ? m_Duration : block;
    return m_Object != nullptr;
}

void CObjectAction::StepOwnTime()
{
    // With 1.75 seconds used of 2, a step of 0.5 gives 2 and not 2.25, so eased values do not run
    // past their end.
    m_OwnTime = std::min(float(double(m_OwnTime) + GetEngineTimeStep()), m_Duration);
}

void CObjectAction::SetAlpha(float alpha)
{
    if (!m_Object)
        return;
    Color color = m_Object->GetColor();
    color.a = FloatToByteBits(alpha);
    m_Object->SetColor(color, true);
}

float CObjectAction::GetAlpha() const
{
    return m_Object ? float(m_Object->GetColor().a) : 0.0f;
}
} // namespace QOR
