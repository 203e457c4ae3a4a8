/*
 * Calls one of two function pointers from Start, chosen by m_Kind. Nothing is left to do later, so
 * the base class's IsFinished serves unchanged.
 */
#include "QOR/actions/CCallbackAction.h"

#include "QOR/core/Log.h"

namespace QOR
{
bool CCallbackAction::LoadFromXml(pugi::xml_node)
{
    LogInfo("Error: cannot load callback action from XML. Call it directly!");
    return false;
}

void CCallbackAction::Start()
{
    CBaseAction::Start();
    if (m_Kind == 0)
    {
        if (m_Function)
            m_Function(m_UserData);
    }
    else if (m_ObjectFunction)
        m_ObjectFunction(m_ObjectUserData, m_Object);
}
} // namespace QOR
