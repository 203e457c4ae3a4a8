#pragma once
#include "QOR/actions/CBaseAction.h"

namespace QOR
{
// Holds back the actions behind it for its time.
class CSleepAction : public CBaseAction
{
public:
    CSleepAction() = default;
    explicit CSleepAction(float time) { m_BlockTime = time; }
    // "time": the block time.
    bool LoadFromXml(pugi::xml_node node) override
    {
        m_BlockTime = node.attribute("time").as_float(0.0f);
        return true;
    }
};
} // namespace QOR
