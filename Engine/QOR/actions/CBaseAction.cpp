/*
 * Keeps the timing that actions share and finds the object an action element names. Advance adds
 * the frame step and sets the block flag before it calls Update, so an override already sees both.
 */
#include "QOR/actions/CBaseAction.h"

#include "QOR/core/Geometry.h"
#include "QOR/core/LiveObjects.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"

#include <string>

namespace QOR
{
CBaseAction::~CBaseAction()
{
    LiveObjects::Forget(this);
}

bool CBaseAction::LoadFromXml(pugi::xml_node)
{
    return true;
}

void CBaseAction::Start()
{
    m_Elapsed = 0.0f;
    m_Started = true;
}

void CBaseAction::Advance(double dt)
{
    m_Elapsed = float(double(m_Elapsed) + dt);
    // With a block time of 0 the first step passes the block.
    if (m_Elapsed >= m_BlockTime)
        m_BlockPassed = true;
    Update();
}

CBaseObject* FindActionObject(const char* pathText)
{
    std::string path = pathText ? pathText : "";
    CBaseObject* found = nullptr;
    CSceneManager* manager = GetEngineSceneManager();
    std::vector<CBaseObject*> scenes;
    if (manager)
        scenes = manager->GetRoot()->GetChildren();
    if (!scenes.empty())
    {
        found = scenes.back();
        // "menu/ok" looks for menu among the scene's children, then for ok among those of menu.
        for (const std::string& name : SplitString(path, '/'))
        {
            found = found->GetChild(name, false);
            if (!found)
                break;
        }
    }
    // Also reached when there is no scene manager or no scene.
    if (!found)
        LogInfo("Error: cannot find object for action: '%s'", path.c_str());
    return found;
}
} // namespace QOR
