/*
 * Makes action queues and passes actions on to them, without recording either in its own lists.
 */
#include "QOR/actions/CActionHelper.h"

#include "QOR/actions/CActionQueue.h"

namespace QOR
{
CActionQueue* CActionHelper::CreateActionsQueue()
{
    return new CActionQueue();
}

void CActionHelper::AddActionToQueue(CActionQueue* queue, CBaseAction* action)
{
    if (queue)
        queue->AddAction(action);
}
} // namespace QOR
