/*
 * Serves both the enabling and the disabling action: their constructors fix m_Disable, and Start
 * passes it to the object once.
 */
#include "QOR/actions/CEnableAction.h"

#include "QOR/gui/CBaseObject.h"

namespace QOR
{
bool CToggleAction::LoadFromXml(pugi::xml_node node)
{
    m_Object = FindActionObject(node.attribute("object_id").as_string(""));
    m_BlockTime = 0.0f;
    return m_Object != nullptr;
}

void CToggleAction::Start()
{
    CBaseAction::Start();
    if (m_Object)
        m_Object->SetDisabled(m_Disable); // also tells the object
}
} // namespace QOR
