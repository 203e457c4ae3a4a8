/*
 * Checks sprites against pictures in a test world: their size, their texture coordinates and mesh,
 * the texture references they hold, and how they draw and take hits. SpriteWorld supplies the
 * image files, the atlas and the reference counts, and a sprite gets its texture from a layout
 * element, a name or a resource. A last test covers the container object and whether it passes
 * events on to its parent.
 */
#include "GuiProbe.h"
#include "SpriteWorld.h"

#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QOR;
using qortest::Printed;
using qortest::Probe;
using qortest::SpriteWorld;

namespace
{
// Builds a sprite from one layout element. The document is gone on return, so the sprite has to
// take what it needs from the node while loading.
std::unique_ptr<CGraphicsObject> Loaded(const std::string& element)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(element.c_str()));
    auto sprite = std::make_unique<CGraphicsObject>("s");
    sprite->LoadFromXml(doc.first_child(), nullptr);
    return sprite;
}
} // namespace

TEST(CGraphicsObject, SizeComesFromTheTextureUnlessTheLayoutGivesBothSides)
{
    SpriteWorld world;
    world.Png("images/box.png", 40, 30, 255, 0, 0);
    world.Atlas();
    struct Case
    {
        const char* element;
        Vector size;
        bool fromAtlas;
    };
    // A width alone is ignored and the texture's size wins, but with tile set it is taken as it
    // stands and the missing height becomes 0. Without a usable picture the size is 32 by 32.
    const std::vector<Case> cases = {
        {R"(<object texture="images/box.png"/>)", {40, 30, 0}, false},
        {R"(<object texture="images/box.png" width="100" height="50"/>)", {100, 50, 0}, false},
        {R"(<object texture="images/box.png" width="100"/>)", {40, 30, 0}, false},
        {R"(<object texture="images/box.png" width="100" tile="1"/>)", {100, 0, 0}, false},
        {R"(<object texture="knob"/>)", {32, 16, 0}, true},
        {R"(<object texture="images/missing.png"/>)", {32, 32, 0}, false},
        {R"(<object texture="images/box.bin"/>)", {32, 32, 0}, false},
        {R"(<object/>)", {32, 32, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        std::unique_ptr<CGraphicsObject> sprite;
        // Captures whatever loading prints, to keep it out of the test output.
        Printed([&] { sprite = Loaded(c.element); });
        EXPECT_EQ(sprite->GetSize(), c.size);
        EXPECT_EQ(sprite->IsFromAtlas(), c.fromAtlas);
        // Holds in the failing cases too: a sprite with no picture still has a texture resource to
        // draw with.
        EXPECT_NE(sprite->GetTextureResource(), nullptr);
    }
    EXPECT_EQ(Printed([&] { Loaded(R"(<object texture="images/missing.png"/>)"); }), "");
    EXPECT_TRUE(Loaded(R"(<object texture="knob" tile="true" additive="yes"/>)")->IsAdditive());
}

TEST(CGraphicsObject, AtlasRegionGivesItsUVAndOffsetAndAFileForgetsThem)
{
    SpriteWorld world;
    world.Atlas();
    world.Png("images/box.png", 40, 30, 255, 0, 0);
    CGraphicsObject sprite("s");
    sprite.SetTexture("knob");
    ASSERT_NE(sprite.GetAtlasRegion(), nullptr);
    EXPECT_EQ(sprite.GetUV().uLeft, world.atlases.GetRegion("knob")->m_UV.uLeft);
    EXPECT_EQ(world.Refs("atlases/ui_0.png"), 1);
    // With the upper left corner as hot spot, the first vertex would be at 0, so the 2 found below
    // is the atlas region's offset alone.
    sprite.SetHotSpot(HS_UL);
    // The mesh has to be brought up to date before its vertices are read, here and again after the
    // change of texture.
    sprite.UpdateMesh();
    EXPECT_FLOAT_EQ(sprite.GetMesh().vertices[0].x, 2.0f); // the region's offset

    sprite.SetTexture("images/box.png");
    EXPECT_EQ(sprite.GetAtlasRegion(), nullptr);
    EXPECT_EQ(world.Refs("atlases/ui_0.png"), 0);
    // Neither the region's coordinates nor its offset may survive the change, or the picture from
    // the file would be drawn cropped and shifted.
    EXPECT_EQ(sprite.GetUV().uLeft, 0.0f);
    sprite.UpdateMesh();
    EXPECT_FLOAT_EQ(sprite.GetMesh().vertices[0].x, 0.0f);
}

TEST(CGraphicsObject, ReferencesAreHeldOnceAndGivenBack)
{
    SpriteWorld world;
    world.Png("images/a.png", 8, 8, 255, 0, 0);
    world.Png("images/b.png", 16, 4, 0, 255, 0);
    {
        CGraphicsObject sprite("s");
        sprite.SetTexture("images/a.png");
        // Setting the same texture twice must not add a second reference, as just one is given
        // back later.
        sprite.SetTexture("images/a.png");
        EXPECT_EQ(world.Refs("images/a.png"), 1);

        // Replacing by resource releases the old texture.
        auto* b = dynamic_cast<CTextureResource*>(world.tree.cache.GetResource("images/b.png"));
        ASSERT_NE(b, nullptr);
        sprite.SetTextureResource(b);
        // GetResource gave the test a reference of its own. It is released after the sprite has
        // taken one, so the count doesn't fall to zero in between.
        b->Release();
        EXPECT_EQ(world.Refs("images/a.png"), 0);
        EXPECT_EQ(world.Refs("images/b.png"), 1);
        EXPECT_EQ(sprite.GetSize(), Vector(16, 4, 0));
        sprite.SetTextureResource(b);
        EXPECT_EQ(world.Refs("images/b.png"), 1);
        sprite.SetTextureResource(nullptr);
        EXPECT_EQ(world.Refs("images/b.png"), 0);
        // Leaves the sprite holding a texture at the end of the scope, so the check after it shows
        // that the destructor releases it.
        sprite.SetTexture("images/b.png");
    }
    EXPECT_EQ(world.Refs("images/b.png"), 0);
}

TEST(CGraphicsObject, LocaleIsFilledIntoImagePaths)
{
    SpriteWorld world;
    world.Png("images/de/flag.png", 12, 6, 255, 255, 0);
    CGraphicsObject sprite("s");
    // The placeholder becomes "de" in this world, and the texture is kept under the path with the
    // locale filled in.
    sprite.SetTexture("images/%LOCALE%/flag.png");
    EXPECT_EQ(sprite.GetSize(), Vector(12, 6, 0));
    EXPECT_EQ(world.Refs("images/de/flag.png"), 1);
}

TEST(CGraphicsObject, UVFraction)
{
    SpriteWorld world;
    world.Png("images/bar.png", 200, 100, 255, 0, 0);
    world.Atlas();
    CGraphicsObject file("file");
    file.SetTexture("images/bar.png");
    file.SetUVFraction(0.5f, 1.0f);
    EXPECT_EQ(file.GetSize(), Vector(100, 100, 0));
    // The edges lie half a texel inside the picture: 0.5 / 200 = 0.0025 on the left and 0.5 -
    // 0.0025 = 0.4975 on the right. Vertically it is 0.5 / 100 = 0.005.
    EXPECT_FLOAT_EQ(file.GetUV().uLeft, 0.0025f);
    EXPECT_FLOAT_EQ(file.GetUV().uRight, 0.4975f);
    EXPECT_FLOAT_EQ(file.GetUV().vTop, 0.005f);
    EXPECT_FLOAT_EQ(file.GetUV().vBottom, 0.995f);

    CGraphicsObject region("region");
    region.SetTexture("knob");
    const UVRect r = world.atlases.GetRegion("knob")->m_UV;
    region.SetUVFraction(0.25f, 0.5f);
    // A quarter of the region's 32 and half of its 16 both give 8. The fractions apply to the
    // region's own coordinates, not to the whole atlas.
    EXPECT_EQ(region.GetSize(), Vector(8, 8, 0));
    EXPECT_FLOAT_EQ(region.GetUV().uLeft, r.uLeft);
    EXPECT_FLOAT_EQ(region.GetUV().uRight, r.uLeft + (r.uRight - r.uLeft) * 0.25f);
    EXPECT_FLOAT_EQ(region.GetUV().vBottom, r.vTop + (r.vBottom - r.vTop) * 0.5f);
}

TEST(CGraphicsObject, TransparentSpriteHidesItsChildren)
{
    SpriteWorld world;
    CGraphicsObject sprite("s");
    Probe* child = new Probe("child");
    sprite.AddChild(child);
    // The top byte is the alpha. At 0 the children are not drawn either, while an alpha of 1 is
    // enough to draw them.
    sprite.SetColor(Color(0x00FFFFFFu), true);
    EXPECT_EQ(sprite.Draw(), 0);
    EXPECT_EQ(child->draws, 0);
    sprite.SetColor(Color(0x01FFFFFFu), true);
    EXPECT_EQ(sprite.Draw(), 0);
    EXPECT_EQ(child->draws, 1);
}

TEST(CGraphicsObject, CustomHitPolygonReplacesTheBox)
{
    CGraphicsObject sprite("s");
    sprite.SetSizeF(100, 100, 0);
    sprite.SetPositionF(50, 0, 0);
    sprite.SetHotSpot(HS_UL);
    // The box covers x from 50 to 150 and y from 0 to 100, so this point is inside near the far
    // corner.
    EXPECT_TRUE(sprite.IsContains(Vector(140, 90, 0)));
    // The points are relative to the sprite. (140, 90) becomes (90, 90), beyond the slanted edge
    // where x + y = 100, and (60, 10) becomes (10, 10), inside it.
    sprite.SetCustomHitPolygon({{0, 0}, {100, 0}, {0, 100}});
    EXPECT_FALSE(sprite.IsContains(Vector(140, 90, 0)));
    EXPECT_TRUE(sprite.IsContains(Vector(60, 10, 0)));
}

TEST(CGraphicsObject, AlphaMaskCoversTheSpritesPartOfItsTexture)
{
    SpriteWorld world;
    CGraphicsObject sprite("s");
    EXPECT_EQ(sprite.GetAlphaMask(), nullptr);
    world.Png("images/solid.png", 4, 2, 9, 9, 9);
    sprite.SetTexture("images/solid.png");
    std::unique_ptr<AlphaMask> mask = sprite.GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->size(), 5u); // the texture manager adds an empty last column and row
    // The mask is indexed by column and then row: a picture of 4 by 2 gives 5 columns of 3, with
    // column 3 the last solid one.
    EXPECT_EQ((*mask)[3].size(), 3u);
    EXPECT_EQ((*mask)[3][1], 1);
    EXPECT_EQ((*mask)[4][1], 0);
}

TEST(CContainerObject, PassesEventsUpUnlessClickable)
{
    Probe top("top");
    CContainerObject* box = new CContainerObject("box");
    top.AddChild(box);
    Probe sender("sender");
    box->DispatchEvent(Event(EVENT_CLICK, 0), &sender);
    // The parent sees the original sender and not the container that passed the event on.
    EXPECT_EQ(top.received, (std::vector<Probe::Received>{{1, "Base Event", "sender"}}));
    box->SetClickable(true);
    box->DispatchEvent(Event(EVENT_CLICK, 0), &sender);
    // Still one event: a clickable container keeps the click to itself.
    EXPECT_EQ(top.received.size(), 1u);
}
