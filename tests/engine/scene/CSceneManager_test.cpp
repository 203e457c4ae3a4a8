/*
 * Drives a scene manager directly and checks which scenes exist, how they are ordered under the
 * root, and when they are deleted. The manager builds scenes itself from a registered name, so the
 * test scenes report through a global pointer to the fixture's log, which SetUp must set before a
 * scene is made. Hooks in that log let a test show or close scenes from inside a scene's own
 * update. Closing takes two steps: CloseScene runs OnClose at once, and an Update deletes the
 * scene.
 */
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CBaseScene.h"
#include "QOR/scene/CSceneManager.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace QOR;

namespace
{
struct SceneLog
{
    std::map<std::string, int> inits, closes, restarts, deaths;
    std::function<void(CBaseScene*)> onUpdate;
    std::function<void(CBaseScene*)> onInit;
    std::string initName; // the name the scene bore while its Init ran
};
SceneLog* g_log = nullptr;

// N gives each instantiation its own type and log key, so TestScene<1> counts under "scene1"
// whatever its id is. The counts belong to the type and live on after an object is deleted.
template <int N> class TestScene : public CBaseScene
{
public:
    explicit TestScene(const std::string& name) : CBaseScene(name) {}
    ~TestScene() override { ++g_log->deaths[Key()]; }
    void Init() override
    {
        g_log->initName = GetId();
        ++g_log->inits[Key()];
        if (g_log->onInit)
            g_log->onInit(this);
    }
    void OnClose() override { ++g_log->closes[Key()]; }
    void DispatchEvent(Event event, CBaseObject*) override
    {
        if (event.name == "debug_restart")
            ++g_log->restarts[Key()];
    }
    int Update() override
    {
        // The hook runs before the base update, while the manager is still walking its scenes.
        if (g_log->onUpdate)
            g_log->onUpdate(this);
        return CBaseScene::Update();
    }
    static std::string Key() { return "scene" + std::to_string(N); }
};

std::string Captured(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

struct SceneManagerTest : ::testing::Test
{
    qortest::DetachedEngine detached;
    void SetUp() override
    {
        g_log = &log;
        manager.RegisterScene<TestScene<1>>("one");
        manager.RegisterScene<TestScene<2>>("two");
    }
    // Key 16 is Shift. It is released here so that a test that pressed it does not leave it down
    // for the next one.
    void TearDown() override { qortest::SetDetachedKeyState(16, 0); }
    std::vector<std::string> RootOrder() const
    {
        std::vector<std::string> names;
        for (CBaseObject* c : manager.GetRoot()->GetChildren())
            names.push_back(c->GetId());
        return names;
    }
    // Declared before the manager and so destroyed after it: a scene deleted along with the
    // manager still writes its death here.
    SceneLog log;
    CSceneManager manager;
};
} // namespace

TEST_F(SceneManagerTest, ShowMakesOnceThenBringsToTheTopAndRunsInitAgain)
{
    EXPECT_EQ(manager.GetRoot()->GetId(), "ScenesContainer");
    manager.ShowScene("one");
    // The first Init runs before the scene bears its registered name. The repeated Init below
    // already sees "one".
    EXPECT_EQ(log.initName, "_unnamed scene");
    manager.ShowScene("two");
    EXPECT_EQ(RootOrder(), (std::vector<std::string>{"one", "two"}));
    manager.ShowScene("one");
    EXPECT_EQ(RootOrder(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(log.inits["scene1"], 2);
    EXPECT_EQ(log.initName, "one");
    EXPECT_EQ(manager.GetScenes().size(), 2u);
    EXPECT_EQ(manager.GetScene("one"), manager.GetScenes().at("one"));
}

TEST_F(SceneManagerTest, UnknownNamesAreReported)
{
    // A name with no registered type makes no scene; the message is the only trace and the map
    // stays empty.
    EXPECT_EQ(Captured([&] { manager.ShowScene("nope"); }), "Info: Child is NULL!\n");
    EXPECT_TRUE(manager.GetScenes().empty());
    CBaseObject* found = nullptr;
    EXPECT_EQ(Captured([&] { found = manager.GetScene("nope"); }), "Info: Scene not found! nope\n");
    EXPECT_EQ(found, nullptr);
    // Closing an unknown name is silent, unlike showing or getting one.
    EXPECT_EQ(Captured([&] { manager.CloseScene("nope"); }), "");
}

TEST_F(SceneManagerTest, ClosedSceneIsDestroyedByTheNextUpdate)
{
    manager.ShowScene("one");
    manager.CloseScene("one");
    EXPECT_EQ(log.closes["scene1"], 1);
    EXPECT_EQ(log.deaths["scene1"], 0);
    EXPECT_EQ(Captured([&] { manager.Update(); }), "Info: Scene destroyed one\n");
    EXPECT_EQ(log.deaths["scene1"], 1);
    EXPECT_TRUE(manager.GetScenes().empty());
    EXPECT_EQ(Captured([&] { manager.Update(); }), "");
}

// A scene that closes itself from its own update used to stay in the map.
TEST_F(SceneManagerTest, SceneClosingItselfFromItsUpdateLeavesTheMap)
{
    manager.ShowScene("one");
    manager.ShowScene("two");
    log.onUpdate = [&](CBaseScene* s)
    {
        if (s->GetId() == "one")
        {
            // Both calls land during the root's walk over its children: one asks for the removal
            // of the scene being updated, the other moves its sibling to the top.
            manager.CloseScene("one");
            manager.ShowScene("two");
        }
    };
    EXPECT_EQ(Captured([&] { manager.Update(); }), "Info: Scene destroyed one\n");
    // Without this the fresh "one" made below would close itself again in the last Update.
    log.onUpdate = nullptr;
    EXPECT_EQ(manager.GetScenes().count("one"), 0u);
    EXPECT_EQ(log.deaths["scene1"], 1);
    EXPECT_EQ(RootOrder(), (std::vector<std::string>{"two"}));
    manager.ShowScene("one"); // a fresh one, no freed pointer touched
    // One Init from the first object and one from its replacement, as the log counts by type.
    EXPECT_EQ(log.inits["scene1"], 2);
    manager.Update();
}

// A scene shown from inside the root's walk waits in the root's pending list;
// closing it there used to delete it while the root still held it.
TEST_F(SceneManagerTest, SceneClosedBeforeItJoinsTheRootIsDeletedOnce)
{
    manager.ShowScene("one");
    log.onUpdate = [&](CBaseScene* s)
    {
        // The count of Inits limits the hook to a single run; otherwise each update would make and
        // close "two" again.
        if (s->GetId() == "one" && log.inits["scene2"] == 0)
        {
            manager.ShowScene("two");
            manager.CloseScene("two");
        }
    };
    manager.Update();
    // The scene outlives the update that made and closed it. The next one deletes it and prints
    // the message once.
    EXPECT_EQ(log.deaths["scene2"], 0);
    log.onUpdate = nullptr;
    EXPECT_EQ(Captured([&] { manager.Update(); }), "Info: Scene destroyed two\n");
    EXPECT_EQ(log.deaths["scene2"], 1);
    EXPECT_EQ(manager.GetScenes().count("two"), 0u);
}

TEST_F(SceneManagerTest, ShiftRRestartsEverySceneOnce)
{
    manager.ShowScene("one");
    manager.ShowScene("two");
    std::vector<std::string> order;
    // Installed after both scenes are shown, so the list holds only the Inits that the restart
    // causes.
    log.onInit = [&](CBaseScene* s) { order.push_back(s->GetId()); };

    manager.OnKeyDown(82); // without Shift
    EXPECT_TRUE(order.empty());
    qortest::SetDetachedKeyState(16, 1);
    manager.OnKeyDown(83);
    EXPECT_TRUE(order.empty());
    manager.OnKeyDown(82);
    // Comparing the whole sequence pins both the order and that each scene is initialised once.
    EXPECT_EQ(order, (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(log.restarts["scene1"], 1);
    EXPECT_EQ(log.restarts["scene2"], 1);
    EXPECT_EQ(manager.GetScene("one")->GetId(), "one");
}

TEST_F(SceneManagerTest, KeyTakenByASceneStartsNoRestart)
{
    struct Taker : CBaseScene
    {
        using CBaseScene::CBaseScene;
        // A nonzero result marks the key as taken; the value 3 lets the test recognise whose
        // answer came back.
        int OnKeyDown(int) override { return 3; }
    };
    manager.RegisterScene<Taker>("taker");
    manager.ShowScene("taker");
    manager.ShowScene("one");
    // "one" is on top but does not take the key, so it reaches "taker" below and the 3 comes back
    // through the root.
    EXPECT_EQ(manager.GetRoot()->OnKeyDown(82), 3);
    manager.ShowScene("taker");
    qortest::SetDetachedKeyState(16, 1);
    manager.OnKeyDown(82); // taken by the scene: no restart
    EXPECT_EQ(log.restarts["scene1"], 0);
}
