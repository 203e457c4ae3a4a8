#pragma once
#include "QOR/actions/CObjectAction.h"

namespace QOR
{
// Makes the object visible and fades it in from alpha 0 to 255.
class CShowAction : public CObjectAction
{
public:
    CShowAction() = default;
    CShowAction(CBaseObject* object, float time, float blockTime) : CObjectAction(object, time, blockTime) {}
    bool LoadFromXml(pugi::xml_node node) override { return LoadCommon(node); }
    void Start() override;
    void Update() override;
    void Finish() override;
};
} // namespace QOR
