#pragma once
#include "QOR/actions/CBaseAction.h"

struct lua_State;

namespace QOR
{
// Calls a script function, kept by its registry reference, when it starts.
// A script error is written as a diagnostic and the queue goes on. The Lua
// state must outlive the action.
class CCallbackLUAAction : public CBaseAction
{
public:
    CCallbackLUAAction() = default;
    void SetFunction(lua_State* state, int reference)
    {
        m_State = state;
        m_Reference = reference;
    }
    int GetReference() const { return m_Reference; }
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    // True while a script function started by one of these runs: it runs
    // inside the screen tree's update.
    static bool IsRunningScript() { return s_Running > 0; }

private:
    lua_State* m_State = nullptr;
    int m_Reference = -1; // none
    static inline int s_Running = 0;
};
} // namespace QOR
