#pragma once
#include "QOR/actions/CBaseAction.h"
#include "QOR/gui/CBaseObject.h"

#include <deque>
#include <memory>
#include <vector>

namespace QOR
{

// Runs a sequence of actions, one frame step at a time, from its parent's
// update walk. Each action holds back the ones behind it for its block time
// and keeps running while the queue moves on, so actions overlap.
//
// The queue owns the actions it is given: an action is deleted when it
// finishes and leaves the queue, when the queue is stopped and when the queue
// is deleted. An action must be given to one queue once, made with new.
// Actions started or advanced from here may add actions, Stop the queue or
// Destroy it; the walk notices and stops, and what leaves the queue meanwhile
// is deleted only when the walk has returned.
class CActionQueue : public CBaseObject
{
public:
    CActionQueue();
    explicit CActionQueue(const std::string& name);
    ~CActionQueue() override;

    int Update() override;

    // Takes ownership; a null action is ignored.
    void AddAction(CBaseAction* action);
    // Each action of a list ended by a null pointer, in order; takes them all.
    void AddActions(CBaseAction* first, ...);
    // Finishes every action at once, then deletes them.
    void Stop();
    void Start() {}
    void Pause() {}

    std::size_t GetActionCount() const { return m_Actions.size(); }
    bool IsEmpty() const { return m_Actions.empty(); }

private:
    void RunPass(unsigned depth);
    // Deletes at once, or after the walk when one is running.
    void Retire(std::unique_ptr<CBaseAction> action);
    // One frame step, at most once per Update however often the walk reruns.
    void Advance(CBaseAction* action);

    std::deque<std::unique_ptr<CBaseAction>> m_Actions;
    std::vector<std::unique_ptr<CBaseAction>> m_Retired;
    unsigned m_Walking = 0;
    unsigned m_Pass = 0;
    unsigned m_Version = 0; // changes whenever actions leave the queue
};
} // namespace QOR
