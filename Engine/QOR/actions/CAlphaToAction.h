#pragma once
#include "QOR/actions/CObjectAction.h"

namespace QOR
{
// Fades the object from its current alpha to a target alpha (0..255).
class CAlphaToAction : public CObjectAction
{
public:
    CAlphaToAction() = default;
    CAlphaToAction(CBaseObject* object, float time, float alpha, float blockTime)
        : CObjectAction(object, time, blockTime), m_TargetAlpha(alpha)
    {
    }
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    void Update() override;
    void Finish() override { SetAlpha(m_TargetAlpha); }

private:
    float m_TargetAlpha = 0.0f;
    float m_StartAlpha = 0.0f;
};
} // namespace QOR
