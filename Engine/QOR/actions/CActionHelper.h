#pragma once
#include <vector>

namespace QOR
{
class CActionQueue;
class CBaseAction;

// The scripts' action service. Its two lists of queues are not owning; the
// first is emptied when a scene closes or the scenes restart.
class CActionHelper
{
public:
    // A new parentless queue; the caller adds it to a scene, which owns it.
    CActionQueue* CreateActionsQueue();
    void AddActionToQueue(CActionQueue* queue, CBaseAction* action);
    void ClearQueues() { m_Queues.clear(); }

    std::vector<CActionQueue*> m_Queues;
    std::vector<CActionQueue*> m_KeptQueues;
};
} // namespace QOR
