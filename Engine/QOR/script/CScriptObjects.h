#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QOR
{
class CBaseAction;
class CBaseObject;

// What scripts made or took out of the tree, until an engine owner takes it.
//
// Screen objects made by scripts (or removed from a parent by one) are
// watched, not owned: a parent that takes one deletes it with its other
// children. Actions made by scripts are owned here until a queue takes one
// (and then deletes it when it is done); an action given to a frame
// animation as a callback stays here, since animations do not own theirs.
// Services that scripts make (a second sound manager, helper or timer) are
// owned here. Clear deletes whatever no engine owner has taken; it must run
// after the screen tree that may hold callbacks made here is gone or no
// longer updated.
class CScriptObjects
{
public:
    CScriptObjects() = default;
    ~CScriptObjects();
    CScriptObjects(const CScriptObjects&) = delete;
    CScriptObjects& operator=(const CScriptObjects&) = delete;

    void KeepObject(CBaseObject* object);
    // Kept here and still alive: scripts answer for it while no one owns it.
    bool IsKept(CBaseObject* object) const;

    void KeepAction(CBaseAction* action);
    // Gives up a kept action to a queue. False when it is not kept (a queue
    // has it already) or is a frame callback.
    bool GiveActionToQueue(CBaseAction* action);
    // Marks a kept action as a frame callback, which stays here. False when
    // a queue has it.
    bool UseActionAsCallback(CBaseAction* action);
    bool IsCallback(CBaseAction* action) const;

    template <class T> T* KeepService(T* service)
    {
        if (service)
            m_Services.push_back(std::shared_ptr<void>(service));
        return service;
    }

    void Clear();

private:
    struct KeptAction
    {
        std::unique_ptr<CBaseAction> action;
        bool callback = false;
    };

    void DropDeadObjects();

    std::unordered_map<CBaseObject*, uint64_t> m_Objects; // by watch serial
    std::size_t m_PruneAt = 64;
    std::map<CBaseAction*, KeptAction> m_Actions;
    std::vector<std::shared_ptr<void>> m_Services;
};
} // namespace QOR
