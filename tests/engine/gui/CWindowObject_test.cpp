/*
 * Checks the life of a window: tweened showing and hiding, the callbacks around them, deletion by
 * the parent, and the blocking of what lies below a modal one. Tweens advance when a test calls
 * tweens.Update or Run, so states between start and end can be caught at a chosen time. TestWindow
 * writes its callbacks and its own destruction to g_log, which the tests compare to check their
 * order. Receiver and Scene stand below and above the window and record the presses, updates and
 * events that get through.
 */
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/tween/CTweenManager.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

using namespace QOR;

namespace
{
// Global rather than a member of the window, since the entry for the deletion must be readable
// after the window is gone.
std::vector<std::string> g_log;

class TestWindow : public CWindowObject
{
public:
    explicit TestWindow(const std::string& name) : CWindowObject(name) {}
    ~TestWindow() override { g_log.push_back("deleted"); }
    void OnShow() override { g_log.push_back("show"); }
    void OnHide() override { g_log.push_back("hide"); }
    void OnShown() override { g_log.push_back("shown"); }
    void OnHidden() override { g_log.push_back("hidden"); }
};

// Takes every press and update that reaches it.
class Receiver : public CBaseObject
{
public:
    Receiver() : CBaseObject("below") {}
    int OnMouseDown(int) override
    {
        ++presses;
        return WALK_HANDLED;
    }
    int Update() override
    {
        ++updates;
        return CBaseObject::Update();
    }
    int presses = 0;
    int updates = 0;
};

class Scene : public CBaseObject
{
public:
    Scene() : CBaseObject("scene") {}
    // Events end here: they are recorded and not handed to the base class. Senders are kept as raw
    // pointers for comparing only, as they may be deleted later.
    void DispatchEvent(Event event, CBaseObject* sender) override
    {
        events.push_back(event.type);
        senders.push_back(sender);
    }
    std::vector<int> events;
    std::vector<CBaseObject*> senders;
};

class WindowTest : public ::testing::Test
{
    // Must stay above tweens: members are built in order of declaration, and the tween manager is
    // fetched from the engine services.
    qortest::DetachedEngine detached;

protected:
    void SetUp() override
    {
        g_log.clear();
        tweens.Clear();
    }
    void TearDown() override { tweens.Clear(); }
    void Run(float seconds, float step = 0.05f)
    {
        // The small tolerance keeps rounding from adding a step, so 0.3 s in steps of 0.05 s takes
        // six updates.
        for (float t = 0.0f; t < seconds - 1e-6f; t += step)
            tweens.Update(step);
    }
    CTweenManager& tweens = *GetEngineTweenManager();
};
} // namespace

TEST_F(WindowTest, ShowAndHideTimingWithDestroyOnHide)
{
    Scene scene;
    // Allocated with new because the parent deletes it once it has been hidden.
    auto* window = new TestWindow("w");
    window->SetDarker(true);
    scene.AddChild(window);
    window->Show();
    EXPECT_EQ(g_log, std::vector<std::string>{"show"});
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(window->IsDisabled());
    EXPECT_EQ(window->GetColor().a, 0);

    // 0.1 s lies inside the 0.15 s show, so alpha must be strictly between its ends.
    tweens.Update(0.1f);
    EXPECT_GT(window->GetColor().a, 0);
    EXPECT_LT(window->GetColor().a, 255);
    tweens.Update(0.1f); // reaches 0.15 s: final values
    EXPECT_EQ(window->GetColor().a, 255);
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(window->GetDarkeningAlpha(), 100.0f);
    tweens.Update(0.1f); // callbacks run the turn after
    EXPECT_EQ(g_log.back(), "shown");

    window->Hide();
    EXPECT_TRUE(window->IsDisabled()) << "a hiding window takes no input";
    Run(0.3f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"show", "shown", "hide", "hidden"}));
    // Dead is only a mark so far. The object exists until scene.Update deletes it, and the window
    // pointer must not be used after that.
    EXPECT_TRUE(window->IsDead());
    scene.Update(); // the parent deletes it
    EXPECT_EQ(g_log.back(), "deleted");
    EXPECT_EQ(scene.GetChildCount(), 0u);
}

TEST_F(WindowTest, KeptWindowReshowsFromItsHiddenScale)
{
    TestWindow window("w");
    window.SetDestroyOnHide(false);
    window.Show();
    Run(0.3f);
    window.Hide();
    Run(0.3f);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsDead());
    EXPECT_FLOAT_EQ(window.GetScale().x, 1.2f);
    window.Show();
    // 0.075 s is half of the 0.15 s show, and halfway from 1.2 to 1.0 is 1.1. A start from scale 0
    // would give a much smaller number.
    tweens.Update(0.075f);
    EXPECT_NEAR(window.GetScale().x, 1.1f, 1e-4f);
}

TEST_F(WindowTest, ShowDuringHideAndHideDuringShowCancelEachOther)
{
    TestWindow window("w");
    window.SetDestroyOnHide(false);
    window.Show();
    tweens.Update(0.05f);
    window.Hide(); // the show's end must never run now
    tweens.Update(0.05f);
    window.Show(); // nor the hide's
    Run(0.5f);
    // The first show is cut off after 0.05 s and the hide after another 0.05 s, so neither adds
    // its closing entry. Only the second show runs to its end.
    EXPECT_EQ(g_log, (std::vector<std::string>{"show", "hide", "show", "shown"}));
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetColor().a, 255);

    window.Hide();
    window.Hide(); // a second Hide does nothing
    Run(0.5f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"show", "hide", "show", "shown", "hide", "hidden"}));
}

TEST_F(WindowTest, DestroyedDuringItsTweensLeavesNoTween)
{
    auto* window = new TestWindow("w");
    window->Show();
    tweens.Update(0.05f);
    delete window;
    // Checked before time moves on: the deletion itself has to remove the tweens, which hold on to
    // the window's values.
    EXPECT_EQ(tweens.GetRunningCount(), 0u);
    Run(0.5f); // the darkening tween would write into the freed window
    EXPECT_EQ(g_log.back(), "deleted");
}

TEST_F(WindowTest, ModalWindowStopsPressesAndUpdatesBelowIt)
{
    qortest::SetDetachedMousePosition(Vector(0.0f, 0.0f));
    Scene scene;
    auto* below = new Receiver();
    auto* window = new TestWindow("w");
    window->SetModal(true);
    scene.AddChild(below);
    // Added after below, the window lies above it and gets the press first.
    scene.AddChild(window);
    window->SetDestroyOnHide(false);

    // Hidden (never shown, invisible): blocks nothing.
    window->SetVisible(false);
    scene.OnMouseDown(0);
    scene.Update();
    EXPECT_EQ(below->presses, 1);
    EXPECT_EQ(below->updates, 1);

    window->Show();
    // No tween has advanced since Show, so the window already blocks at the very start of its
    // fade.
    scene.OnMouseDown(0);
    scene.Update();
    EXPECT_EQ(below->presses, 1) << "a modal window swallows the press";
    EXPECT_EQ(below->updates, 1) << "and stops the update below it";
    ASSERT_FALSE(scene.events.empty());
    EXPECT_EQ(scene.events.back(), EVENT_MOUSE_DOWN);
    EXPECT_EQ(scene.senders.back(), window);

    // Tweens still run while the window blocks the tree.
    Run(0.3f);
    EXPECT_EQ(window->GetColor().a, 255);
}

TEST_F(WindowTest, LayoutAttributesLeaveTheWindowHidden)
{
    pugi::xml_document doc;
    // Both Yes and 1 count as true. In the second layout no counts as false, and so does the
    // absent darker attribute.
    doc.load_string("<object type='window' name='w' modal='Yes' darker='1'/>");
    TestWindow window("w");
    window.LoadXmlAttributes(doc.first_child());
    EXPECT_TRUE(window.IsModal());
    EXPECT_TRUE(window.IsDarker());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.IsDisabled());
    EXPECT_FLOAT_EQ(window.GetScale().x, 0.0f);

    pugi::xml_document plain;
    plain.load_string("<object type='window' name='w' modal='no'/>");
    TestWindow other("o");
    other.LoadXmlAttributes(plain.first_child());
    EXPECT_FALSE(other.IsModal());
    EXPECT_FALSE(other.IsDarker());
}
