/*
 * Tracks what scripts made until an engine owner takes it. Objects are only watched, each pointer
 * stored with the number from LiveObjects::Watch, since they may be deleted elsewhere; actions are
 * owned until GiveActionToQueue releases them. An action marked by UseActionAsCallback can no
 * longer go to a queue. Clear deletes the ownerless objects first, then the actions, and lets the
 * services go last.
 */
#include "QOR/script/CScriptObjects.h"

#include "QOR/actions/CBaseAction.h"
#include "QOR/core/LiveObjects.h"
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
CScriptObjects::~CScriptObjects()
{
    Clear();
}

void CScriptObjects::KeepObject(CBaseObject* object)
{
    if (!object)
        return;
    // If a dead object's address is used again, its old entry is overwritten with the new object's
    // number.
    m_Objects[object] = LiveObjects::Watch(object);
    if (m_Objects.size() >= m_PruneAt)
    {
        DropDeadObjects();
        // The threshold grows with the survivors, which keeps pruning rare: with 100 objects still
        // alive, the next pass comes at 264 entries.
        m_PruneAt = 2 * m_Objects.size() + 64;
    }
}

bool CScriptObjects::IsKept(CBaseObject* object) const
{
    auto it = m_Objects.find(object);
    return it != m_Objects.end() && LiveObjects::IsAlive(object, it->second);
}

void CScriptObjects::DropDeadObjects()
{
    for (auto it = m_Objects.begin(); it != m_Objects.end();)
    {
        if (LiveObjects::IsAlive(it->first, it->second))
            ++it;
        else
            it = m_Objects.erase(it);
    }
}

void CScriptObjects::KeepAction(CBaseAction* action)
{
    if (action)
        m_Actions[action].action.reset(action);
}

bool CScriptObjects::GiveActionToQueue(CBaseAction* action)
{
    auto it = m_Actions.find(action);
    if (it == m_Actions.end() || it->second.callback)
        return false;
    // The pointer must be released before the erase, which would otherwise delete the action the
    // queue is about to receive.
    it->second.action.release();
    m_Actions.erase(it);
    return true;
}

bool CScriptObjects::UseActionAsCallback(CBaseAction* action)
{
    auto it = m_Actions.find(action);
    if (it == m_Actions.end())
        return false;
    it->second.callback = true;
    return true;
}

bool CScriptObjects::IsCallback(CBaseAction* action) const
{
    auto it = m_Actions.find(action);
    return it != m_Actions.end() && it->second.callback;
}

void CScriptObjects::Clear()
{
    // Objects first: a deleted animation no longer holds its callbacks.
    std::unordered_map<CBaseObject*, uint64_t> objects;
    // Walking a local copy keeps the iteration valid if a destructor leads back to this object and
    // changes m_Objects.
    objects.swap(m_Objects);
    for (auto& entry : objects)
    {
        // Deleting one may delete others of the list (its children); each is
        // looked at only while it still lives.
        if (LiveObjects::IsAlive(entry.first, entry.second) && !entry.first->HasOwner())
            delete entry.first;
    }
    m_Actions.clear();
    m_Services.clear();
}
} // namespace QOR
