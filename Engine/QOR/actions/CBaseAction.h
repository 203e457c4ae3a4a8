#pragma once
#include <pugixml.hpp>

namespace QOR
{
class CBaseObject;

// A small timed step applied to a screen object, run by a CActionQueue.
// The queue that is given an action owns it and deletes it (CActionQueue).
class CBaseAction
{
public:
    CBaseAction() = default;
    virtual ~CBaseAction();
    CBaseAction(const CBaseAction&) = delete;
    CBaseAction& operator=(const CBaseAction&) = delete;

    // Fills the action from an action element; false (with a diagnostic) when
    // it names no object or the kind cannot be read from XML.
    virtual bool LoadFromXml(pugi::xml_node node);
    // Every override runs this first.
    virtual void Start();
    // Brings the action to its end state at once.
    virtual void Finish() {}
    virtual bool IsFinished() { return true; }
    // One frame step, by the engine's time step.
    virtual void Update() {}

    float GetElapsed() const { return m_Elapsed; }
    float GetBlockTime() const { return m_BlockTime; }
    void SetBlockTime(float seconds) { m_BlockTime = seconds; }
    bool IsBlockPassed() const { return m_BlockPassed; }
    void SetBlockPassed() { m_BlockPassed = true; }
    bool IsStarted() const { return m_Started; }

    // The queue's frame step: elapsed time, the block flag, then Update.
    void Advance(double dt);

protected:
    float m_Elapsed = 0.0f;
    float m_BlockTime = 0.0f;
    bool m_BlockPassed = false;
    bool m_Started = false;

private:
    friend class CActionQueue;
    unsigned m_LastPass = 0; // the queue pass that last advanced it
};

// "object_id": names separated by "/", each looked up among the direct
// children of the object reached so far, from the topmost scene; empty
// names are skipped and an empty path names the scene itself. Null (and the
// diagnostic) when nothing is found.
CBaseObject* FindActionObject(const char* path);
} // namespace QOR
