#pragma once
#include "QOR/script/CGUILuaHelper.h"
#include "QOR/script/CScriptObjects.h"

struct lua_State;

namespace QOR
{
class CActionHelper;
class CBaseScene;
class CRandom;
class CSoundManager;
class CTimeManager;

// The one Lua state of the process, with the standard libraries, the binding
// kit and the engine's script interface. Main thread only.
//
// The services published to scripts are handed in before Init and must
// outlive the host. The host owns what scripts made and no engine owner
// took (see CScriptObjects); its destructor closes the state and then
// deletes those, so it must go before the services and after the screen
// tree stops updating.
class CLuaHost
{
public:
    struct Services
    {
        CActionHelper* actions = nullptr;
        CSoundManager* sounds = nullptr;
        CRandom* random = nullptr;
        CTimeManager* time = nullptr; // may be null: "g_TimeManager" is then nil
    };

    // Becomes the host that Get returns.
    CLuaHost();
    ~CLuaHost();
    CLuaHost(const CLuaHost&) = delete;
    CLuaHost& operator=(const CLuaHost&) = delete;

    // The host made last, while it exists; null otherwise.
    static CLuaHost* Get();

    void SetServices(const Services& services) { m_Services = services; }
    const Services& GetServices() const { return m_Services; }

    // Makes the state and registers the interface; once. A failure of the
    // registration is written as a diagnostic and leaves the state open.
    void Init();
    // Closes the state, then deletes what scripts made that no engine owner
    // took (the destructor does it too). For an owner whose services go
    // before the host does.
    void Shutdown();
    // "g_Scene": the scene, or nil for null. Does nothing before Init.
    void SetSceneGlobal(CBaseScene* scene);

    // Null until Init.
    lua_State* GetState() const { return m_State; }
    LUA_BASE::CGUILuaHelper* GetGuiHelper() { return &m_GuiHelper; }
    CScriptObjects& GetScriptObjects() { return m_ScriptObjects; }

private:
    lua_State* m_State = nullptr;
    LUA_BASE::CGUILuaHelper m_GuiHelper;
    Services m_Services;
    CScriptObjects m_ScriptObjects;
};
} // namespace QOR
