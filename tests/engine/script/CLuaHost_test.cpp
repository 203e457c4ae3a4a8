#include "ScriptHostFixture.h"

#include "QOR/gui/CContainerObject.h"

#include <sstream>

using qortest::ScriptHostFixture;

namespace
{
std::vector<std::string> LinesWith(const std::string& printed, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
    {
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// Forwards to the state's own allocator, but refuses every new or larger
// block after the first `left` (Lua retries a refused one after a collection).
struct FailingAllocator
{
    lua_Alloc real = nullptr;
    void* data = nullptr;
    int left = 0;

    static void* Alloc(void* self, void* block, size_t oldSize, size_t newSize)
    {
        auto* a = static_cast<FailingAllocator*>(self);
        if (newSize > 0 && (!block || newSize > oldSize))
        {
            if (a->left <= 0)
                return nullptr;
            --a->left;
        }
        return a->real(a->data, block, oldSize, newSize);
    }
};

class CLuaHostTest : public ScriptHostFixture
{
protected:
    // The id of the scene "g_Scene" names, or "nil".
    std::string SceneName()
    {
        if (!Run("scene_name = g_Scene and g_Scene:GetId() or 'nil'").empty())
            return "(error)";
        lua_getglobal(L(), "scene_name");
        std::string name = lua_tostring(L(), -1);
        lua_pop(L(), 1);
        return name;
    }
    void ShiftR()
    {
        m_Harness.KeyDown(16);
        m_Harness.KeyDown(82);
        m_Harness.Step(16);
        m_Harness.KeyUp(82);
        m_Harness.KeyUp(16);
        m_Harness.Step(16);
    }
};
} // namespace

TEST_F(CLuaHostTest, TheAcceptanceScriptRunsThrough)
{
    const int top = lua_gettop(L());
    testing::internal::CaptureStdout();
    std::string error = RunFile(QOR_SOURCE_DIR "/tests/engine/script/acceptance.lua");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "");
    EXPECT_EQ(lua_gettop(L()), top);
    // The failing callback is one diagnostic line; the queue went on.
    std::vector<std::string> boom = LinesWith(printed, "boom");
    ASSERT_EQ(boom.size(), 1u) << printed;
    EXPECT_EQ(boom[0].rfind("Info: ", 0), 0u) << boom[0];
    EXPECT_EQ(LinesWith(printed, "Info: Child is NULL!").size(), 3u) << printed;
}

TEST_F(CLuaHostTest, SceneGlobalFollowsTheScenesMadeAndTheRestartKey)
{
    EXPECT_EQ(SceneName(), "probe");
    auto& scenes = m_Harness.Engine().m_SceneManager;
    scenes.ShowScene("b");
    EXPECT_EQ(SceneName(), "b");
    scenes.ShowScene("probe"); // already open: brought forward, not made
    EXPECT_EQ(SceneName(), "b");
    scenes.ShowScene("a");
    EXPECT_EQ(SceneName(), "a");
    testing::internal::CaptureStdout();
    ShiftR();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(SceneName(), "probe"); // the greatest name of "a", "b", "probe"
    for (const char* name : {"a", "b", "probe"})
        scenes.CloseScene(name);
    testing::internal::CaptureStdout();
    m_Harness.Step(16);
    ShiftR();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(SceneName(), "nil");
}

TEST_F(CLuaHostTest, AHandleToAClosedSceneIsAnErrorNotFreedMemory)
{
    m_Harness.Engine().m_SceneManager.ShowScene("b");
    ASSERT_EQ(Run("old = g_Scene"), "");
    m_Harness.Engine().m_SceneManager.CloseScene("b");
    testing::internal::CaptureStdout();
    m_Harness.Step(16);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(Run("old:GetId()").find("has been deleted"), std::string::npos);
}

TEST_F(CLuaHostTest, ShutdownKeepsWhatTheTreeOwnsAndFreesTheRest)
{
    // Left to the host: a parentless object, a queue with an action, an
    // unqueued action, a frame callback and a service. The tree keeps "kid".
    ASSERT_EQ(Run(R"(
        local o = SLB.CBaseObject("loose")
        o:AddChild(SLB.CClip("inner"))
        local q = g_ActionHelper:CreateActionsQueue()
        q:AddAction(SLB.CSleepAction(3))
        SLB.CHideAction(o, 1, 1)
        SLB.CAnimatedObject("anim"):SetCallback(1, SLB.CCallbackAction(function() end))
        SLB.CSoundManager()
        g_Scene:AddChild(SLB.CBaseObject("kid"))
        setmetatable({}, {__gc = function() g_Scene:AddChild(SLB.CBaseObject("late")) end})
    )"),
              "");
    QOR::CBaseObject* scene = m_Harness.Engine().m_SceneManager.GetScene("probe");
    ASSERT_NE(scene, nullptr);
    m_Harness.Engine().m_LuaHost.Shutdown();
    EXPECT_EQ(m_Harness.Engine().m_LuaHost.GetState(), nullptr);
    ASSERT_NE(scene->GetChild("kid"), nullptr);
    // A script finalizer still ran while the state closed.
    EXPECT_NE(scene->GetChild("late"), nullptr);
}

TEST_F(CLuaHostTest, AMemoryErrorWhileACopyIsReturnedLosesNoCopy)
{
    // Each allocation of a call that returns a copy fails in turn; the leak
    // check of the sanitizer build sees a copy that nothing frees.
    ASSERT_EQ(Run("probe_object = SLB.CBaseObject('o') get = probe_object.GetPosition"), "");
    FailingAllocator failing;
    failing.real = lua_getallocf(L(), &failing.data);
    int refused = 0;
    bool ranThrough = false;
    for (int n = 0; n < 40 && !ranThrough; ++n)
    {
        lua_getglobal(L(), "get");
        lua_getglobal(L(), "probe_object");
        failing.left = n;
        lua_setallocf(L(), &FailingAllocator::Alloc, &failing);
        const int status = lua_pcall(L(), 1, 1, 0);
        lua_setallocf(L(), failing.real, failing.data);
        lua_pop(L(), 1);
        refused += status == LUA_ERRMEM;
        ranThrough = status == LUA_OK;
    }
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(ranThrough);
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Run("local p = get(probe_object) assert(p.x == 0)"), "");
}
