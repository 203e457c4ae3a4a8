/*
 * Runs scenes inside a whole engine: the harness feeds in mouse and key input and steps frames,
 * and the tests read what reached the scenes. The test scene writes each Init and event as a line
 * of text to a shared list, and static hooks let a test act from inside a scene's event or update.
 * The fixture writes the configuration that names the start scene and registers both scene names
 * before Start, because loading already shows that scene. The last two tests also follow textures
 * from first use to release.
 */
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CBaseScene.h"
#include "support/EngineHarness.h"
#include "support/Printed.h"
#include "support/RenderHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace QOR;
using qortest::EngineHarness;
using qortest::Printed;

namespace
{
std::vector<std::string> g_events;

// A scene with one clickable 100 x 100 box "button" at its centre.
class ButtonScene : public CBaseScene
{
public:
    explicit ButtonScene(const std::string& name) : CBaseScene(name) {}
    void Init() override
    {
        g_events.push_back("init " + GetId());
        // Init runs again when the scene is shown again or restarted; without this check each run
        // would add another button.
        if (GetChild("button"))
            return;
        CBaseObject* button = new CBaseObject("button");
        button->SetSizeF(100, 100, 0);
        button->SetClickable(true);
        AddChild(button);
    }
    void DispatchEvent(Event event, CBaseObject* sender) override
    {
        // One line per event: scene, type number, sender or "-", and the name for named events
        // only. A click on the button gives "first 0 button", a restart gives "second 12 -
        // debug_restart".
        g_events.push_back(GetId() + " " + std::to_string(event.type) + " " +
                           (sender ? sender->GetId() : "-") +
                           (event.type == EVENT_NAMED ? " " + event.name : ""));
        if (onEvent)
            onEvent(event, sender);
    }
    int Update() override
    {
        if (onUpdate)
            onUpdate(this);
        return CBaseScene::Update();
    }
    // Static because the manager constructs the scenes. One hook serves both scenes, so a test has
    // to tell them apart by id or sender.
    static std::function<void(Event, CBaseObject*)> onEvent;
    static std::function<void(CBaseScene*)> onUpdate;
};
std::function<void(Event, CBaseObject*)> ButtonScene::onEvent;
std::function<void(CBaseScene*)> ButtonScene::onUpdate;

struct SceneEngineTest : ::testing::Test
{
    void SetUp() override
    {
        g_events.clear();
        ButtonScene::onEvent = nullptr;
        ButtonScene::onUpdate = nullptr;
        h.WriteResource("xml/config.xml",
                        R"(<c><element id="start_scene" type="string" value="first"/></c>)");
        h.Engine().m_SceneManager.RegisterScene<ButtonScene>("first");
        h.Engine().m_SceneManager.RegisterScene<ButtonScene>("second");
    }
    void TearDown() override
    {
        // The hooks outlive a test but capture its fixture by reference, so they are dropped while
        // the harness still exists.
        ButtonScene::onEvent = nullptr;
        ButtonScene::onUpdate = nullptr;
    }
    // Load applies the default profile's full screen; input is mapped windowed here.
    void Start()
    {
        h.Start();
        h.Engine().SetFullscreen(false);
    }
    // Client pixels of a layout point in the 1024 x 768 window.
    static int X(float x) { return int(512 + x); }
    static int Y(float y) { return int(384 + y); }
    EngineHarness h;
};
} // namespace

TEST_F(SceneEngineTest, LoadShowsTheStartSceneAndInputReachesIt)
{
    Start();
    ASSERT_NE(h.Engine().m_SceneManager.GetScenes().count("first"), 0u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"init _unnamed scene"}));
    g_events.clear();
    // The layout's origin is the window's centre, so this is pixel (522, 394), well inside the
    // button, which reaches 50 units each way.
    h.Click(X(10), Y(10));
    h.Step(16);
    EXPECT_EQ(g_events, (std::vector<std::string>{"first 0 button"}));
    g_events.clear();
    // Pixel (812, 684) lies outside the button, and the scene hears of the move as a single event
    // of type 2 sent by the button.
    h.MouseMove(X(300), Y(300));
    h.Step(16);
    EXPECT_EQ(g_events, (std::vector<std::string>{"first 2 button"}));
}

TEST_F(SceneEngineTest, ShiftRRestartsTheOpenScenes)
{
    Start();
    h.Engine().m_SceneManager.ShowScene("second");
    g_events.clear();
    h.KeyDown(16);
    h.KeyDown(82);
    h.Step(16);
    // Each scene gets its Init and then its restart event before the next scene has its turn.
    EXPECT_EQ(g_events, (std::vector<std::string>{"init second", "second 12 - debug_restart", "init first",
                                                  "first 12 - debug_restart"}));
}

TEST_F(SceneEngineTest, SceneClosingItselfFromItsOwnUpdate)
{
    Start();
    ButtonScene::onUpdate = [&](CBaseScene* scene)
    {
        // Both scenes run this hook, so "second" has to be turned away here.
        if (scene->GetId() != "first")
            return;
        h.Engine().m_SceneManager.CloseScene("first");
        h.Engine().m_SceneManager.ShowScene("second");
    };
    // Three frames are run, yet the message may appear only once: later frames must not meet the
    // deleted scene again.
    std::string printed = Printed([&] { h.Steps(3, 16); });
    EXPECT_EQ(printed, "Info: Scene destroyed first\n");
    EXPECT_EQ(h.Engine().m_SceneManager.GetScenes().count("first"), 0u);
    ASSERT_EQ(h.Engine().m_SceneManager.GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(h.Engine().m_SceneManager.GetRoot()->GetChildren()[0]->GetId(), "second");
}

TEST_F(SceneEngineTest, ObjectsDestroyedInsideTheirOwnClickHandler)
{
    Start();
    CBaseObject* scene = h.Engine().m_SceneManager.GetScene("first");
    ButtonScene::onEvent = [&](Event event, CBaseObject* sender)
    {
        if (event.type == EVENT_MOUSE_DOWN && sender && sender->GetId() == "button")
        {
            // The button is destroyed while its own event is being delivered, and its scene is
            // closed in the same call, so neither may be freed before the dispatch has returned.
            sender->Destroy();
            h.Engine().m_SceneManager.CloseScene("first");
        }
    };
    h.Click(X(0), Y(0));
    std::string printed = Printed([&] { h.Steps(2, 16); });
    EXPECT_EQ(printed, "Info: Scene destroyed first\n");
    EXPECT_TRUE(h.Engine().m_SceneManager.GetRoot()->GetChildren().empty());
    (void)scene;
}

TEST_F(SceneEngineTest, CursorFollowsTheMouseAndIsDrawnAfterTheScenes)
{
    qortest::RenderHarness render(false);
    h.Engine().m_ResourceManager.SetTextureManager(&render.textures);
    std::vector<uint8_t> png = qortest::MakeSolidPng(16, 8, 255, 255, 255, 255);
    h.WriteResource("images/cursor.png", std::string(png.begin(), png.end()));
    h.WriteResource("images/other.png", std::string(png.begin(), png.end()));
    GuiServices services;
    services.render = &render.render;
    SetGuiServices(services);

    CCursorObject* cursor = h.Engine().m_Cursor;
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetId(), "Cursor");
    EXPECT_EQ(cursor->GetScale(), Vector(0.75f, 0.75f, 0));
    EXPECT_EQ(cursor->GetHotSpot(), HS_UL);
    cursor->SetCursorImage("zzz", "images/other.png");
    // This path is replaced by the next call for the same name. The reference count checked
    // further down shows that cursor.png is the image in use.
    cursor->SetCursorImage("normal", "images/missing.png");
    cursor->SetCursorImage("normal", "images/cursor.png");
    Start();

    CGraphicsObject* sprite = new CGraphicsObject("sprite");
    sprite->SetTexture("images/cursor.png"); // one texture: one batch to look into
    sprite->SetColor(Color(0xFFFF0000u), true);
    h.Engine().m_SceneManager.GetScene("first")->AddChild(sprite);

    h.MouseMove(X(100), Y(50));
    // Input, update and drawing are called one by one instead of through Step, so that the batch
    // can be read before it is flushed.
    h.DispatchAll();
    h.Engine().Update();
    EXPECT_EQ(cursor->GetCurrentCursor(), "normal");
    EXPECT_EQ(cursor->GetSize(), Vector(16, 8, 0));
    // Two holders share the one cached texture: the sprite and the cursor.
    EXPECT_EQ(h.Engine().m_ResourceManager.Find("images/cursor.png")->GetRefCount(), 2);

    h.Engine().m_DrawFlag = 1.0f;
    render.render.BeginFrame();
    h.Engine().Render();
    // Two quads of four vertices each, in drawing order: 0 to 3 are the red sprite, 4 to 7 the
    // white cursor. This is an ASSERT because the lines below index up to vertex 5.
    ASSERT_EQ(render.render.m_BatchVertices, 8);
    const MeshVertex* v = render.render.m_LockedVertices;
    EXPECT_EQ(v[0].color, 0xFFFF0000u);
    EXPECT_EQ(v[4].color, 0xFFFFFFFFu);
    // Vertices are in layout units, so the mouse at pixel 612 is 100 here. The cursor's first
    // corner sits on that point and the next lies 16 * 0.75 = 12 further, at 112.
    EXPECT_FLOAT_EQ(v[4].x, 100);
    EXPECT_FLOAT_EQ(v[5].x, 100 + 16 * 0.75f);
    render.render.Flush(false);

    CCursorObject::Show(false);
    EXPECT_FALSE(cursor->IsVisible());
    render.render.BeginFrame();
    h.Engine().Render();
    // Only the sprite's quad is left once the cursor is hidden.
    EXPECT_EQ(render.render.m_BatchVertices, 4);
    render.render.Flush(false);
    CCursorObject::Show(true);

    // The render harness is a local and dies before the engine, so all that refers to it is let go
    // first. Destroying the scenes drops the sprite's hold on the texture, and the cursor's hold
    // is dropped by hand. The texture manager stays set until the unused textures have been
    // released.
    SetGuiServices(GuiServices());
    h.Engine().m_SceneManager.DestroyScenes();
    h.Engine().m_ResourceManager.ReleaseUnused();
    cursor->SetTextureResource(nullptr);
    h.Engine().m_ResourceManager.ReleaseUnused();
    h.Engine().m_ResourceManager.SetTextureManager(nullptr);
}

TEST_F(SceneEngineTest, ShiftRReloadsTheConfigurationAndDestroyedScenesFreeTheirResources)
{
    std::vector<uint8_t> png = qortest::MakeSolidPng(4, 4, 1, 2, 3, 255);
    h.WriteResource("images/scene.png", std::string(png.begin(), png.end()));
    Start();
    CGraphicsObject* sprite = new CGraphicsObject("sprite");
    sprite->SetTexture("images/scene.png");
    h.Engine().m_SceneManager.GetScene("first")->AddChild(sprite);

    // Written after loading, so "changed" can only be seen if the restart reads the file again.
    h.WriteResource("xml/config.xml", R"(<c><element id="start_scene" type="string" value="changed"/></c>)");
    h.KeyDown(16);
    h.KeyDown(82);
    h.Step(16);
    std::string start;
    h.Engine().m_Config.GetString(start, "start_scene");
    EXPECT_EQ(start, "changed");
    EXPECT_NE(h.Engine().m_ResourceManager.Find("images/scene.png"), nullptr); // still in use

    h.Engine().m_SceneManager.CloseScene("first");
    // A single frame both deletes the scene and lets its texture go: the test itself makes no call
    // to release unused resources.
    EXPECT_EQ(Printed([&] { h.Step(16); }), "Info: Scene destroyed first\n");
    EXPECT_EQ(h.Engine().m_ResourceManager.Find("images/scene.png"), nullptr);
}
