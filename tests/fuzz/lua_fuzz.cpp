// Runs arbitrary Lua source in the script host with the whole interface
// registered and a scene as g_Scene, then a few frames so that queued
// callbacks run, then closes everything. Each input gets a fresh state, a
// bounded number of instructions and bounded memory. The standard library's
// doors to files, processes, binary chunks and unbounded pattern matching are
// shut: they are not what is fuzzed here.
#include "FuzzStartUp.h"
#include "QOR/core/CRandom.h"
#include "QOR/core/CTimeManager.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/scene/CBaseScene.h"
#include "QOR/script/CLuaHost.h"
#include "QOR/sound/CSoundManager.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>

namespace
{
const int kHookEvery = 100;  // instructions
const int kHookLimit = 2000; // so 200 000 instructions per input
const size_t kLargestBlock = 1 << 20;
const size_t kSoftLimit = 64u << 20; // past it the next hook stops the script
const size_t kHardLimit = 512u << 20;

struct Budget
{
    size_t used = 0;
    int hooks = 0;
};
Budget g_budget;

// Lua's own allocator with limits. Large blocks are refused at once (Lua
// raises its memory error in its own code); the total only sets a mark
// that the hook turns into an error, so binding code is not cut off
// in the middle of a call.
void* LimitedAlloc(void*, void* block, size_t oldSize, size_t newSize)
{
    const size_t before = block ? oldSize : 0;
    if (newSize == 0)
    {
        std::free(block);
        g_budget.used -= before;
        return nullptr;
    }
    if (newSize > kLargestBlock || g_budget.used - before + newSize > kHardLimit)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        g_budget.used = g_budget.used - before + newSize;
    return grown;
}

void Hook(lua_State* L, lua_Debug*)
{
    if (++g_budget.hooks > kHookLimit || g_budget.used > kSoftLimit)
    {
        // From now on every instruction fails, so a pcall loop cannot go on.
        lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
        luaL_error(L, "budget spent");
    }
}

void Remove(lua_State* L, const char* table, const char* field)
{
    if (!table)
    {
        lua_pushnil(L);
        lua_setglobal(L, field);
        return;
    }
    lua_getglobal(L, table);
    if (lua_istable(L, -1))
    {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 1);
}

void Prepare(lua_State* L)
{
    lua_setallocf(L, LimitedAlloc, nullptr);
    g_budget.used = size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0));
    g_budget.hooks = 0;
    for (const char* global :
         {"io", "os", "package", "require", "dofile", "loadfile", "load", "loadstring", "debug"})
        Remove(L, nullptr, global);
    for (const char* field : {"dump", "find", "match", "gmatch", "gsub"})
        Remove(L, "string", field);
    lua_sethook(L, Hook, LUA_MASKCOUNT, kHookEvery);
}

class FuzzScene : public QOR::CBaseScene
{
public:
    explicit FuzzScene(const std::string& name) : CBaseScene(name) {}
    void Init() override
    {
        if (!GetChild("child"))
            AddChild(new QOR::CBaseObject("child"));
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::DetachedEngine& detached = qortest::FuzzStartUp();
    static QOR::CSoundManager sounds;
    static QOR::CRandom random;
    static QOR::CTimeManager time;
    static bool registered = false;
    if (!registered)
    {
        detached.scenes.RegisterScene<FuzzScene>("fuzz");
        registered = true;
    }
    {
        QOR::CLuaHost host;
        host.SetServices({&detached.actions, &sounds, &random, &time});
        host.Init();
        lua_State* L = host.GetState();
        if (!L)
            return 0;
        Prepare(L);
        detached.scenes.SetSceneListener([&host](QOR::CBaseScene* scene) { host.SetSceneGlobal(scene); });
        detached.scenes.ShowScene("fuzz");
        if (luaL_loadbufferx(L, reinterpret_cast<const char*>(data), size, "=fuzz", "t") == LUA_OK)
            lua_pcall(L, 0, 0, 0);
        lua_settop(L, 0);
        detached.timeStep = 0.05;
        for (int frame = 0; frame < 4; ++frame)
            detached.scenes.Update();
        detached.scenes.SetSceneListener(nullptr);
        // The tree goes first: it may hold frame callbacks the host owns.
        detached.scenes.DestroyScenes();
    }
    // Finalizers that ran while the state closed may have added objects.
    detached.scenes.DestroyScenes();
    detached.actions.ClearQueues();
    return 0;
}
