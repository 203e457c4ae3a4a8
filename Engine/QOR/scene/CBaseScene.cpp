/*
 * A scene's destructor reports to the manager that made it, if one is still set.
 */
#include "QOR/scene/CBaseScene.h"

#include "QOR/scene/CSceneManager.h"

namespace QOR
{
CBaseScene::~CBaseScene()
{
    if (m_Manager)
        m_Manager->OnSceneDeleted(this);
}
} // namespace QOR
