/*
 * Checks how actions read themselves from XML and how the factory finds them by name. The fixture
 * builds a small object tree under the detached scene manager's root, and paths in object_id are
 * looked up in that tree. Load parses a text, hands the node to a new action and returns both the
 * action and its success flag, so that failing input can be tested too.
 */
#include "QOR/actions/CActionFactory.h"
#include "QOR/actions/CAlphaToAction.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CEnableAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CMoveToBezierAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/actions/CVectorAction.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/scene/CSceneManager.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QOR;

namespace
{
// A top scene "scene" with "panel/button" under the detached scene manager.
class ActionXmlTest : public ::testing::Test
{
    // Constructed before SetUp and destroyed after TearDown, so the scene manager exists while
    // both of them use it.
    qortest::DetachedEngine detached;

protected:
    void SetUp() override
    {
        scene = new CBaseObject("scene");
        auto* panel = new CBaseObject("panel");
        button = new CBaseObject("button");
        panel->AddChild(button);
        scene->AddChild(panel);
        GetEngineSceneManager()->GetRoot()->AddChild(scene);
    }
    void TearDown() override
    {
        // The scene leaves the root before it is deleted, so the root keeps no pointer to it.
        // Deleting it also deletes panel and button, which their parents own.
        GetEngineSceneManager()->GetRoot()->RemoveChild(scene);
        delete scene;
    }
    pugi::xml_node Parse(const char* text)
    {
        // Loading replaces the previous tree, so a node from an earlier Parse must not be used
        // afterwards.
        doc.load_string(text);
        return doc.first_child();
    }
    template <class T> std::unique_ptr<T> Load(const char* text, bool* ok)
    {
        auto action = std::make_unique<T>();
        *ok = action->LoadFromXml(Parse(text));
        return action;
    }

    // A member, not a local of Parse, because an xml_node is only a handle into its document.
    pugi::xml_document doc;
    CBaseObject* scene = nullptr;
    CBaseObject* button = nullptr;
};
} // namespace

TEST_F(ActionXmlTest, ObjectPathsFromTheTopScene)
{
    struct Case
    {
        const char* path;
        const char* found; // null: not found
    };
    // Extra slashes are skipped, so "panel//button" equals "panel/button". The first name must be
    // a direct child of the scene: "button" alone fails because it sits one level deeper.
    const Case cases[] = {{"panel/button", "button"}, {"panel//button", "button"},
                          {"/panel/", "panel"},       {"", "scene"},
                          {"button", nullptr},        {"panel/nothing", nullptr}};
    for (const Case& c : cases)
    {
        std::string xml = std::string("<disable object_id='") + c.path + "'/>";
        // The error is printed during loading, so capture brackets just that call and ends before
        // the expectations, whose own failure output would otherwise land in the captured text.
        testing::internal::CaptureStdout();
        bool ok = false;
        auto action = Load<CDisableAction>(xml.c_str(), &ok);
        std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ok, c.found != nullptr);
        if (c.found)
        {
            ASSERT_NE(action->GetObject(), nullptr);
            EXPECT_EQ(action->GetObject()->GetName(), c.found);
            EXPECT_TRUE(out.empty());
        }
        else
            EXPECT_EQ(out, std::string("Info: Error: cannot find object for action: '") + c.path + "'\n");
    }
}

TEST_F(ActionXmlTest, ReadersAndBlockTimes)
{
    bool ok = false;
    auto hide = Load<CHideAction>("<hide object_id='panel' time='0.5' block_time='-1'/>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(hide->GetDuration(), 0.5f);
    EXPECT_FLOAT_EQ(hide->GetBlockTime(), 0.5f) << "a negative block time is the duration";

    auto alpha =
        Load<CAlphaToAction>("<alpha object_id='panel' alpha='128' time='1' block_time='0.25'/>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(alpha->GetBlockTime(), 0.25f);

    auto sleep = Load<CSleepAction>("<sleep time='2.5'/>", &ok);
    EXPECT_FLOAT_EQ(sleep->GetBlockTime(), 2.5f);

    auto missing = Load<CScaleByAction>("<scale object_id='panel'/>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(missing->GetDuration(), 0.0f) << "missing numbers are 0";

    // The block_time of 3 is ignored here: an enable action blocks for 0 seconds.
    auto enable = Load<CEnableAction>("<enable object_id='panel/button' block_time='3'/>", &ok);
    EXPECT_FLOAT_EQ(enable->GetBlockTime(), 0.0f);
    // Disabled by hand first, so the later check proves that Start changed the state.
    button->SetDisabled(true);
    enable->Start();
    EXPECT_FALSE(button->IsDisabled());

    // With a time of 0, Start alone puts the button at x = 20; no queue or update is needed, and
    // the control point at 10, 10 plays no part in the result.
    auto bezier =
        Load<CMoveToBezierAction>("<bezier object_id='panel/button' x='20' bx='10' by='10' time='0'/>", &ok);
    EXPECT_TRUE(ok);
    bezier->Start();
    EXPECT_FLOAT_EQ(button->GetPosition().x, 20.0f);
}

TEST_F(ActionXmlTest, CallbacksCannotComeFromXml)
{
    CCallbackAction callback(nullptr, [](void*) {});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(callback.LoadFromXml(Parse("<callback/>")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Info: Error: cannot load callback action from XML. Call it directly!\n");
}

TEST_F(ActionXmlTest, FactoryNames)
{
    CActionFactory factory;
    for (const char* name : {"hide", "show", "sleep", "disable", "enable", "play_sound"})
    {
        ASSERT_NE(factory.GetCreator(name), nullptr) << name;
        // Create hands over a new action that the caller must delete.
        std::unique_ptr<CBaseAction> action(factory.GetCreator(name)->Create());
        EXPECT_NE(action, nullptr);
    }
    // An unregistered name gives a null creator, so callers must check before calling Create.
    EXPECT_EQ(factory.GetCreator("move"), nullptr);
    std::unique_ptr<CBaseAction> hide(factory.GetCreator("hide")->Create());
    EXPECT_NE(dynamic_cast<CHideAction*>(hide.get()), nullptr);
}
