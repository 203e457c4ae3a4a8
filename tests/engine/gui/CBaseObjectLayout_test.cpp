/*
 * Layout text is loaded into object trees, and the tests check attributes and defaults, the order
 * of the hooks, sorting by layer and what is refused. Most tests parse a string and load its root
 * element into an existing object, while nested object elements are created by type name through
 * the factory. A probe type writes its hook calls into one shared log, so the order can be
 * compared across a whole tree. Messages are captured from standard output and compared with the
 * expected text.
 */
#include "GuiProbe.h"

#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/EngineAccess.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace QOR;
using qortest::Probe;

namespace
{
// Records the order of its hooks in a shared log.
class HookProbe : public CBaseObject
{
public:
    // Clickable from the start, so a test can see whether loading switches it off again.
    explicit HookProbe(const std::string& name) : CBaseObject(name) { SetClickable(true); }
    void LoadXmlAttributes(pugi::xml_node node) override
    {
        // The child count in the entry shows whether the hook ran before or after the children
        // were made.
        Log().push_back("attributes " + GetId() + " children " + std::to_string(GetChildCount()));
        flavour = node.attribute("flavour").value();
    }
    void OnChildrenLoaded() override
    {
        Log().push_back("children loaded " + GetId() + " children " + std::to_string(GetChildCount()));
    }
    void OnAddedToParent() override { Log().push_back("added " + GetId()); }
    static std::vector<std::string>& Log()
    {
        // One log for all probes, including those the factory makes, which a test cannot reach
        // before loading. It outlives each test, so SetUp has to clear it.
        static std::vector<std::string> log;
        return log;
    }
    std::string flavour;
};

struct LayoutTest : ::testing::Test
{
    qortest::DetachedEngine detached;
    void SetUp() override
    {
        // This runs before every test. A factory keeps the first creator of a name, so registering
        // again would change nothing.
        GetEngineGuiFactory()->RegisterType<HookProbe>("hook_probe");
        HookProbe::Log().clear();
    }
    // Loads text into target, returning what was written.
    static std::string Load(CBaseObject& target, const std::string& text)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str()));
        testing::internal::CaptureStdout();
        // With no parent given, the root element's attributes go to target itself and its object
        // elements become target's children.
        target.LoadFromXml(doc.first_child(), nullptr);
        return testing::internal::GetCapturedStdout();
    }
};
} // namespace

TEST_F(LayoutTest, CommonAttributesAndTheirDefaults)
{
    CBaseObject root("root");
    std::string out = Load(root, R"(<screen>
        <object type="base" id="full" x="10" y="-20.5" z="3" width="64" height="32" layer="2" angle="370"
                sx="2" sy="0.5" sz="4" color="128 10 20 30" hide="yes" clickable="True"
                hot_spot="HS_UL" anchor="HS_DR" disable="1"/>
        <object type="base"/>
        <object type="base" id="odd" x="12abc" layer="7.9" hot_spot="hs_ul" anchor="nothing" hide="no"
                clickable="0" color="1 2 3"/>
    </screen>)");
    CBaseObject* full = root.GetChild("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetPosition(), Vector(10, -20.5f, 3));
    EXPECT_EQ(full->GetSize(), Vector(64, 32, 0));
    EXPECT_EQ(full->GetLayer(), 2);
    // The angle wraps at a full turn: 370 - 360 = 10.
    EXPECT_FLOAT_EQ(full->GetRotation(), 10);
    EXPECT_EQ(full->GetScale(), Vector(2, 0.5f, 4));
    // The first of the four colour numbers is the alpha: 128, 10, 20 and 30 become 80, 0A, 14 and
    // 1E in hex.
    EXPECT_EQ(full->GetOwnColor().GetPackedColor(), 0x800A141Eu);
    EXPECT_FALSE(full->IsVisible());
    EXPECT_TRUE(full->IsClickable());
    EXPECT_EQ(full->GetHotSpot(), HS_UL);
    EXPECT_EQ(full->GetAnchor(), HS_DR);
    EXPECT_TRUE(full->IsDisabled());

    CBaseObject* unnamed = root.GetChild("UnnamedObject");
    ASSERT_NE(unnamed, nullptr);
    // Nothing but the type was given, so these are the plain defaults: full scale, opaque white,
    // visible, not clickable, hot spot in the middle.
    EXPECT_EQ(unnamed->GetScale(), Vector(1, 1, 1));
    EXPECT_EQ(unnamed->GetOwnColor().GetPackedColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(unnamed->IsVisible());
    EXPECT_FALSE(unnamed->IsClickable());
    EXPECT_EQ(unnamed->GetHotSpot(), HS_MID);

    CBaseObject* odd = root.GetChild("odd");
    ASSERT_NE(odd, nullptr);
    // Numbers are read as far as they make sense, so "12abc" gives 12 and "7.9" gives layer 7. Hot
    // spot names are case-sensitive, and unknown ones mean the middle. A colour with three numbers
    // is reported and white is used.
    EXPECT_FLOAT_EQ(odd->GetPosition().x, 12);
    EXPECT_EQ(odd->GetLayer(), 7);
    EXPECT_EQ(odd->GetHotSpot(), HS_MID);
    EXPECT_EQ(odd->GetAnchor(), HS_MID);
    EXPECT_TRUE(odd->IsVisible());
    EXPECT_EQ(odd->GetOwnColor().GetPackedColor(), 0xFFFFFFFFu);
    EXPECT_NE(out.find("Info: Error: color must contain 4 elements! - 1 2 3"), std::string::npos);
}

TEST_F(LayoutTest, RootElementFillsTheTargetAndResetsWhatItDoesNotSay)
{
    HookProbe target("target"); // made clickable by its constructor
    target.SetVisible(false);
    target.SetScaleF(3, 3, 3);
    // Only x is given. Missing scale and clickable go back to their defaults and undo the settings
    // above, while a missing "hide" or id leaves the old value. The type on a root element has no
    // effect.
    Load(target, R"(<anything type="ignored" x="5"/>)");
    EXPECT_EQ(target.GetId(), "target");
    EXPECT_FALSE(target.IsVisible()); // "hide" missing leaves it
    EXPECT_FALSE(target.IsClickable());
    EXPECT_EQ(target.GetScale(), Vector(1, 1, 1));
    EXPECT_FLOAT_EQ(target.GetPosition().x, 5);
}

TEST_F(LayoutTest, UnregisteredTypesAndOtherElementsMakeNoObject)
{
    CBaseObject root("root");
    std::string out = Load(root, R"(<screen>
        <object type="no_such" id="lost"><object type="base" id="lost_child"/></object>
        <object id="untyped"/>
        <slider type="base" id="not_an_object"/>
        <object type="base" id="kept"/>
    </screen>)");
    // Each refused type writes two messages, one for the name and one for the child that was not
    // made. The slider element is passed over silently because it is not an object element.
    EXPECT_EQ(out, "Info: Type is not registered! 'no_such'\nInfo: Child is NULL!\n"
                   "Info: Type is not registered! ''\nInfo: Child is NULL!\n");
    ASSERT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChildren()[0]->GetId(), "kept");
    // The deep search shows that the children of a refused object are dropped with it and not
    // attached to the root.
    EXPECT_EQ(root.GetChild("lost_child", true), nullptr);
}

TEST_F(LayoutTest, HooksRunAroundTheChildren)
{
    HookProbe target("target");
    Load(target, R"(<screen id="top" flavour="lime">
        <object type="hook_probe" id="a"><object type="hook_probe" id="a1"/></object>
    </screen>)");
    EXPECT_EQ(target.flavour, "lime");
    // An object reads its attributes while it has no children yet. Each child is then finished
    // completely, its own children included, before it is added, and the parent's "children
    // loaded" comes last. The target has no parent, so it logs no "added".
    const std::vector<std::string> expected = {"attributes top children 0",
                                               "attributes a children 0",
                                               "attributes a1 children 0",
                                               "children loaded a1 children 0",
                                               "added a1",
                                               "children loaded a children 1",
                                               "added a",
                                               "children loaded top children 1"};
    EXPECT_EQ(HookProbe::Log(), expected);
}

TEST_F(LayoutTest, LayersOrderChildrenEqualLayersInDocumentOrder)
{
    CBaseObject root("root");
    Load(root, R"(<screen>
        <object type="base" id="a" layer="3"/><object type="base" id="b" layer="1"/>
        <object type="base" id="c" layer="3"/><object type="base" id="d"/>
    </screen>)");
    std::vector<std::string> names;
    for (CBaseObject* c : root.GetChildren())
        names.push_back(c->GetId());
    // d has no layer and counts as 0, so it comes before b on 1. a and c share layer 3 and keep
    // their order in the text.
    EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "a", "c"}));
}

TEST_F(LayoutTest, FactoryKeepsTheFirstCreatorOfAName)
{
    CGuiFactory factory;
    EXPECT_TRUE(factory.IsRegistered("base"));
    EXPECT_EQ(factory.GetCreator("nope"), nullptr);
    // "base" is already registered in a new factory, so this second creator must be ignored and
    // Create must still return a plain object.
    factory.RegisterType<HookProbe>("base");
    std::unique_ptr<CBaseObject> made(factory.GetCreator("base")->Create());
    EXPECT_EQ(made->GetId(), "UnnamedObject");
    EXPECT_EQ(dynamic_cast<HookProbe*>(made.get()), nullptr);
}

TEST_F(LayoutTest, NestingDeeperThanTheLimitIsCutWithADiagnostic)
{
    // One level below the limit of 64, the limit itself and one above it.
    for (int levels : {63, 64, 65})
    {
        SCOPED_TRACE(levels);
        std::string text = "<s>";
        for (int i = 0; i < levels; ++i)
            text += "<object type=\"base\">";
        for (int i = 0; i < levels; ++i)
            text += "</object>";
        text += "</s>";
        CBaseObject root("root");
        std::string out = Load(root, text);
        int depth = 0;
        // Each level has a single child, so following the only child down to the end counts the
        // levels that were really made.
        for (CBaseObject* o = &root; o->GetChildCount() == 1; o = o->GetChildren()[0])
            ++depth;
        EXPECT_EQ(depth, std::min(levels, 64));
        // At 65 levels the innermost object is left out with one message naming its type. Up to 64
        // nothing may be written.
        EXPECT_EQ(out, levels > 64 ? "Info: Layout is nested too deeply! 'base'\n" : "");
    }
}
