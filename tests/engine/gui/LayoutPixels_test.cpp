/*
 * Loads screen layouts from XML and checks the outcome, once by reading pixels of a drawn frame
 * and once by the state left after failed loads. The first test needs a real OpenGL device: it
 * writes one-colour pictures, draws the layout and samples points whose colour tells which object
 * covers them. The second draws nothing and compares messages, children and position.
 */
#include "SpriteWorld.h"

#include "QOR/gui/CBaseObject.h"
#include "support/Printed.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
const char* kLayout = R"(<screen>
    <object type="container" id="panel" x="-60" y="0" width="100" height="100">
        <object type="image" id="red" texture="images/red.png" anchor="HS_UL"/>
    </object>
    <object type="image" id="green" texture="images/green.png" x="80" y="0" width="60" height="60"/>
    <object type="image" id="hidden" texture="images/red.png" x="0" y="60" hide="1"/>
    <object type="image" id="tinted" texture="images/white.png" x="0" y="-60" color="255 0 0 255"/>
    <object type="image" id="knob" texture="knob" x="150" y="-100"/>
    <object type="image" id="faded" texture="images/white.png" x="-150" y="100" color="0 255 255 255">
        <object type="image" texture="images/red.png"/>
    </object>
</screen>)";
} // namespace

TEST(LayoutPixels, LayoutLoadedFromXmlDraws)
{
    SpriteWorld world(true, 512, 384);
    if (!world.harness.Ready())
        QOR_SKIP_OR_FAIL("no OpenGL device");
    world.Png("images/red.png", 40, 40, 255, 0, 0);
    world.Png("images/green.png", 20, 20, 0, 255, 0);
    world.Png("images/white.png", 24, 24, 255, 255, 255);
    world.Atlas();
    world.tree.Loose("xml/screens/test.xml", kLayout);

    CBaseObject root("root");
    EXPECT_EQ(Printed([&] { root.LoadFromFile("xml/screens/test.xml"); }), "");
    // Only direct children count; the two nested images belong to the panel and to the faded
    // image.
    ASSERT_EQ(root.GetChildCount(), 6u);

    world.harness.render.BeginFrame();
    root.Draw();
    world.harness.EndFrame();
    struct Probe
    {
        const char* what;
        float x, y;
        uint32_t pixel;
    };
    // Pixels read as alpha, red, green, blue. The panel's upper-left corner is (-60 - 50, 0 - 50)
    // = (-110, -50), and the 40 wide red image centred there ends at x = -90, so -84 is black.
    // Green spans 50 to 110 when stretched to 60; at its own width of 20 it would miss 105. The
    // tint "255 0 0 255" has alpha first, so white turns blue.
    const std::vector<Probe> probes = {
        {"image centred on its container's upper-left corner", -110, -50, 0xFFFF0000},
        {"beyond its box", -84, -50, 0xFF000000},
        {"stretched to the layout's size", 105, 25, 0xFF00FF00},
        {"beyond the stretched box", 115, 0, 0xFF000000},
        {"hidden", 0, 60, 0xFF000000},
        {"white texture tinted by the colour", 0, -60, 0xFF0000FF},
        {"atlas region", 150, -100, 0xFF0000FF},
        {"transparent parent hides its child", -150, 100, 0xFF000000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(world.harness.PixelAt(p.x, p.y), p.pixel) << p.what;
}

TEST(LayoutPixels, LoadFromFileOfAnUnloadablePathLeavesTheObjectAsItWas)
{
    SpriteWorld world;
    world.tree.Loose("xml/screens/small.xml", R"(<screen x="7"><object type="base" id="kid"/></screen>)");
    CBaseObject target("target");
    target.LoadFromFile("xml/screens/small.xml");
    ASSERT_EQ(target.GetChildCount(), 1u);

    struct Case
    {
        const char* path;
        const char* printed;
    };
    for (const Case& c : std::vector<Case>{
             {"xml/screens/small.bin",
              "Info: Error: resouce type don't registered - xml/screens/small.bin\n"},
             {"xml/screens/missing.xml", "Info: Error: no such file - xml/screens/missing.xml\n"},
             {"", "Info: Error: resouce type don't registered - \n"}})
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Printed([&] { target.LoadFromFile(c.path); }), c.printed);
        EXPECT_EQ(target.GetChildCount(), 1u);
        EXPECT_FLOAT_EQ(target.GetPosition().x, 7);
    }
    // Both are 0 and not -1: the cache has an entry even for the missing file, but no load left a
    // reference behind.
    EXPECT_EQ(world.Refs("xml/screens/small.xml"), 0);
    EXPECT_EQ(world.Refs("xml/screens/missing.xml"), 0);
}
