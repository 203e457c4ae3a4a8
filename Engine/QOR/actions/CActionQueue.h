#pragma once
#include "QOR/gui/CBaseObject.h"

#include <deque>

namespace QOR
{
class CBaseAction;

// Runs a sequence of actions, one frame step at a time, from its parent's
// update walk. Each action holds back the ones behind it for its block time
// and keeps running while the queue moves on, so actions overlap.
//
// The queue does not own its actions. Actions started or advanced from here
// may add actions, Stop the queue or Destroy it; the walk notices and stops.
class CActionQueue : public CBaseObject
{
public:
    CActionQueue();
    explicit CActionQueue(const std::string& name);
    ~CActionQueue() override;

    int Update() override;

    void AddAction(CBaseAction* action);
    // Each action of a list ended by a null pointer, in order.
    void AddActions(CBaseAction* first, ...);
    // Finishes every action at once and empties the queue.
    void Stop();
    void Start() {}
    void Pause() {}

    std::size_t GetActionCount() const { return m_Actions.size(); }
    bool IsEmpty() const { return m_Actions.empty(); }

private:
    void RunPass(unsigned depth);
    // One frame step, at most once per Update however often the walk reruns.
    void Advance(CBaseAction* action);

    std::deque<CBaseAction*> m_Actions;
    unsigned m_Pass = 0;
    unsigned m_Version = 0; // changes whenever actions leave the queue
};
} // namespace QOR
