#pragma once
#include "QOR/actions/CObjectAction.h"

namespace QOR
{
// Fades the object from its current alpha to 0, then makes it invisible.
class CHideAction : public CObjectAction
{
public:
    CHideAction() = default;
    CHideAction(CBaseObject* object, float time, float blockTime) : CObjectAction(object, time, blockTime) {}
    bool LoadFromXml(pugi::xml_node node) override { return LoadCommon(node); }
    void Start() override;
    void Update() override;
    void Finish() override;

private:
    float m_StartAlpha = 0.0f;
};
} // namespace QOR
