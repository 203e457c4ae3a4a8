#pragma once
// Test-only: the engine with its script host started and a probe scene
// "probe" shown (scenes "a" and "b" can be shown too), plus two functions a
// test script calls: step(frames, ms) runs engine frames and returns how much
// the host's stack grew meanwhile; events() takes what the probe scenes were
// sent, as "scene kind name data".
#include "QOR/engine/CGameEngine.h"
#include "QOR/scene/CBaseScene.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace qortest
{
class ProbeScene : public QOR::CBaseScene
{
public:
    explicit ProbeScene(const std::string& name) : CBaseScene(name) {}
    void DispatchEvent(QOR::Event event, QOR::CBaseObject*) override
    {
        s_Events.push_back(GetId() + " " + std::to_string(event.type) + " " + event.name + " " +
                           std::to_string(event.data));
    }
    static inline std::vector<std::string> s_Events;
};

class ScriptHostFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProbeScene::s_Events.clear();
        m_Harness.WriteResource("xml/config.xml",
                                R"(<c><element id="start_scene" type="string" value="probe"/></c>)");
        for (const char* name : {"probe", "a", "b"})
            m_Harness.Engine().m_SceneManager.RegisterScene<ProbeScene>(name);
        testing::internal::CaptureStdout();
        m_Harness.Start();
        m_Harness.Engine().SetFullscreen(false);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(L(), nullptr);
        s_Harness = &m_Harness;
        lua_register(L(), "step", &Step);
        lua_register(L(), "events", &Events);
    }

    lua_State* L() { return m_Harness.Engine().m_LuaHost.GetState(); }

    // Runs a chunk; the error message, or empty when it ran through.
    std::string Run(const std::string& chunk)
    {
        return Protected(luaL_loadbufferx(L(), chunk.data(), chunk.size(), "=test", "t"));
    }
    std::string RunFile(const std::string& path) { return Protected(luaL_loadfilex(L(), path.c_str(), "t")); }

    EngineHarness m_Harness;

private:
    std::string Protected(int loaded)
    {
        std::string error;
        if (loaded != LUA_OK || lua_pcall(L(), 0, 0, 0) != LUA_OK)
        {
            const char* message = lua_tostring(L(), -1);
            error = message ? message : "(no message)";
            lua_pop(L(), 1);
        }
        return error;
    }

    static int Step(lua_State* L)
    {
        const int frames = int(luaL_checkinteger(L, 1));
        const DWORD ms = DWORD(luaL_optinteger(L, 2, 16));
        const int top = lua_gettop(L);
        for (int i = 0; i < frames; ++i)
            s_Harness->Step(ms);
        lua_pushinteger(L, lua_gettop(L) - top);
        return 1;
    }

    static int Events(lua_State* L)
    {
        lua_newtable(L);
        int index = 1;
        for (const std::string& line : ProbeScene::s_Events)
        {
            lua_pushlstring(L, line.data(), line.size());
            lua_rawseti(L, -2, index++);
        }
        ProbeScene::s_Events.clear();
        return 1;
    }

    static inline EngineHarness* s_Harness = nullptr;
};
} // namespace qortest
