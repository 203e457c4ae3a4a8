#pragma once
#include "QOR/actions/CBaseAction.h"

namespace QOR
{
// Sets (disable) or clears (enable) the object's disabled flag when it starts.
class CToggleAction : public CBaseAction
{
public:
    explicit CToggleAction(bool disable, CBaseObject* object = nullptr) : m_Object(object), m_Disable(disable)
    {
    }
    // "object_id"; the block time is 0.
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    CBaseObject* GetObject() const { return m_Object; }

private:
    CBaseObject* m_Object;
    bool m_Disable;
};

class CEnableAction : public CToggleAction
{
public:
    explicit CEnableAction(CBaseObject* object = nullptr) : CToggleAction(false, object) {}
};

class CDisableAction : public CToggleAction
{
public:
    explicit CDisableAction(CBaseObject* object = nullptr) : CToggleAction(true, object) {}
};
} // namespace QOR
