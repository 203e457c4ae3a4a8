/*
 * Plays queued actions from the front, one pass per Update. A pass starts and advances the first
 * action and goes on to the next one only where the block of the one before has passed. RunPass
 * calls itself again after removing an instant action, and m_Pass then keeps actions from being
 * advanced twice. Since an action's code may stop or destroy the queue in the middle of a pass,
 * m_Version shows that the queue has changed, and removed actions wait in m_Retired until
 * m_Walking is back to 0.
 */
#include "QOR/actions/CActionQueue.h"

#include "QOR/gui/EngineAccess.h"

#include <cstdarg>

namespace QOR
{
namespace
{
// Instant actions rerun the walk; a queue of thousands of them still ends.
const unsigned kMaxReruns = 100000;
} // namespace

CActionQueue::CActionQueue() : CBaseObject("ActionQueue") {}
CActionQueue::CActionQueue(const std::string& name) : CBaseObject(name) {}
CActionQueue::~CActionQueue() = default;

void CActionQueue::AddAction(CBaseAction* action)
{
    if (action)
        m_Actions.emplace_back(action);
}

void CActionQueue::AddActions(CBaseAction* first, ...)
{
    va_list args;
    va_start(args, first);
    // The list must end in a null of pointer type, because va_arg reads each argument as a
    // CBaseAction*.
    for (CBaseAction* action = first; action; action = va_arg(args, CBaseAction*))
        m_Actions.emplace_back(action);
    va_end(args);
}

void CActionQueue::Retire(std::unique_ptr<CBaseAction> action)
{
    // An action may stop its own queue from its Start or Update: it must
    // outlive the call it is in.
    if (m_Walking > 0)
        m_Retired.push_back(std::move(action));
}

void CActionQueue::Stop()
{
    // Finish may add actions or stop the queue again; take one at a time.
    ++m_Walking;
    while (!m_Actions.empty())
    {
        std::unique_ptr<CBaseAction> action = std::move(m_Actions.front());
        m_Actions.pop_front();
        ++m_Version;
        action->Finish();
        Retire(std::move(action));
    }
    --m_Walking;
    // When an action calls Stop during Update, m_Walking is still 1 here, and Update does the
    // clearing after the pass.
    if (m_Walking == 0)
        m_Retired.clear();
}

void CActionQueue::Advance(CBaseAction* action)
{
    // A rerun begins at the front again, so an action that still runs there would otherwise get
    // this frame's time step twice.
    if (action->m_LastPass == m_Pass)
        return;
    action->m_LastPass = m_Pass;
    action->Advance(GetEngineTimeStep());
}

int CActionQueue::Update()
{
    int result = CBaseObject::Update();
    if (result > WALK_INACTIVE)
        return result;
    if (m_Actions.empty())
        return WALK_NOT_HANDLED;
    ++m_Pass;
    ++m_Walking;
    RunPass(0);
    --m_Walking;
    if (m_Walking == 0)
        m_Retired.clear();
    return WALK_NOT_HANDLED;
}

void CActionQueue::RunPass(unsigned depth)
{
    if (m_Actions.empty() || IsDead())
        return;
    // Adding actions leaves the version alone, since index stays valid when the queue grows at its
    // end; removal does not, and so ends the walk.
    const unsigned version = m_Version;
    CBaseAction* current = m_Actions.front().get();
    if (!current->IsStarted())
    {
        current->Start();
        if (version != m_Version || IsDead())
            return;
    }
    std::size_t index = 0;
    for (;;)
    {
        current = m_Actions[index].get();
        if (!current->IsBlockPassed())
        {
            // With a block time of 0.5 and steps of 0.25, the second step passes the block, and
            // the third frame is the first to get beyond this test.
            Advance(current);
            return;
        }
        if (current->IsFinished())
        {
            const bool instant = current->GetBlockTime() == 0.0f;
            auto taken = m_Actions.begin() + std::ptrdiff_t(index);
            Retire(std::move(*taken));
            m_Actions.erase(taken);
            ++m_Version;
            if (m_Actions.empty())
                return;
            // After an action with a block time the pass ends, so the ones behind it get no step
            // until the next frame.
            if (instant && depth < kMaxReruns)
                RunPass(depth + 1); // the next action starts in this frame
            return;
        }
        Advance(current);
        if (version != m_Version || IsDead())
            return;
        if (index + 1 >= m_Actions.size())
            return;
        ++index;
        if (!m_Actions[index]->IsStarted())
        {
            m_Actions[index]->Start();
            if (version != m_Version || IsDead())
                return;
        }
    }
}
} // namespace QOR
