#pragma once
#include "QOR/actions/CObjectAction.h"

namespace QOR
{
// Moves the object along a quadratic curve from where it is at the start,
// through the pull of a control point, to the target.
class CMoveToBezierAction : public CObjectAction
{
public:
    CMoveToBezierAction() = default;
    CMoveToBezierAction(CBaseObject* object, float time, const Vector& target, const Vector& control,
                        float blockTime)
        : CObjectAction(object, time, blockTime), m_Target(target), m_Control(control)
    {
    }
    // "x", "y" (the target), "bx", "by" (the control point).
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    void Update() override;
    void Finish() override;

private:
    Vector m_Target;
    Vector m_Control;
    Vector m_Start;
};
} // namespace QOR
