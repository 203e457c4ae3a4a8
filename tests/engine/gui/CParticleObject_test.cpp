/*
 * Checks how a particle object turns an XML description into an emitter, and what it does with
 * missing, negative or unloadable input. Each test first builds a ParticleWorld, which writes the
 * descriptions and pictures into a temporary resource tree, then calls Init directly or lets a
 * holder object load a layout. Printed runs a call and returns what it logged, so messages can be
 * compared as text. The emitter is then read through its getters, and the cache's reference counts
 * show whether textures were taken and given back.
 */
#include "SpriteWorld.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/CParticleObject.h"
#include "QOR/particles/CEmmiter.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
// Holds every parameter that the loader reports when absent, so loading it must log nothing.
// Angles are written in degrees and come back in radians: 90 is read as 3.1415927 / 2.
const char* kFull = R"(<emitter id="sparks" texture="images/spark.png" count="40">
  <p id="velocity" velocity="-5" max_velocity="5"/>
  <p id="angle" angle="90" max_angle="180"/>
  <p id="size" sizex="1" maxsizex="2" sizey="3" maxsizey="4" sizez="5" maxsizez="6"/>
  <p id="color">
    <c id="start" a="255" r="10" g="20" b="30"/>
    <c id="mid" a="128" r="40" g="50" b="60"/>
    <c id="end" a="0" r="70" g="80" b="90"/>
  </p>
  <p id="life_time" time="0.5" max_time="1.5"/>
  <p id="angular_velocity" velocity="0" max_velocity="1"/>
  <p id="speed" speed="10" max_speed="20"/>
  <p id="emission_rate" rate="3"/>
  <p id="additive" additive="no"/>
  <p id="zone" type="rectangle" p1="40" p2="20"/>
</emitter>)";

struct ParticleWorld : SpriteWorld
{
    ParticleWorld()
    {
        InitSinTable();
        Png("images/spark.png", 8, 8, 255, 255, 255);
        Png("images/dot.png", 4, 4, 255, 255, 255);
        tree.Loose("fx/full.xml", kFull);
        tree.Loose("fx/bare.xml", R"(<emitter texture="images/dot.png" count="5"/>)");
        // The zone sits in a z element rather than a p, so this also shows that the parameter is
        // found by its id and not by its tag.
        tree.Loose("fx/circle.xml",
                   R"(<emitter count="5"><z id="zone" type="circle" p1="15" p2="30"/></emitter>)");
        tree.Loose("fx/negative.xml", R"(<emitter count="-4"/>)");
    }
    // The time step is set through a free function and would carry over into the next test, so it
    // goes back to zero here.
    ~ParticleWorld() { qortest::SetDetachedTimeStep(0.0); }
};
} // namespace

TEST(CParticleObject, ReadsTheDescription)
{
    ParticleWorld world;
    CParticleObject fx("fx");
    std::string printed = Printed([&] { fx.Init("fx/full.xml", false, 0.0f); });
    EXPECT_EQ(printed, "");
    CEmmiter* e = fx.GetEmitter();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "sparks");
    EXPECT_EQ(e->GetParent(), &fx);
    EXPECT_EQ(e->GetPoolSize(), 40);
    EXPECT_EQ(world.Refs("images/spark.png"), 1);
    EXPECT_NEAR(e->GetAngleMin(), 3.1415927f / 2, 1e-6);
    EXPECT_NEAR(e->GetAngleMax(), 3.1415927f, 1e-6);
    EXPECT_EQ(e->GetSizeMin(), Vector(1, 3, 5));
    EXPECT_EQ(e->GetSizeMax(), Vector(2, 4, 6));
    EXPECT_EQ(e->GetStartColor().r, 10.0f);
    EXPECT_EQ(e->GetMidColor().a, 128.0f);
    EXPECT_EQ(e->GetEndColor().b, 90.0f);
    EXPECT_EQ(e->GetLifeMin(), 0.5f);
    EXPECT_EQ(e->GetLifeMax(), 1.5f);
    EXPECT_EQ(e->GetEmissionRate(), 3);
    EXPECT_FALSE(e->IsAdditive());
    EXPECT_EQ(e->GetZoneType(), ZONE_RECTANGLE);
    // The description gives full sides, p1=40 by p2=20, while the emitter keeps halves, 20 and 10.
    EXPECT_EQ(e->GetHalfWidth(), 20.0f);
    EXPECT_EQ(e->GetHalfHeight(), 10.0f);
    // The false passed to Init leaves the emitter stopped. The circle below passes true and 2.0,
    // so it runs at once with that emission time.
    EXPECT_TRUE(e->IsStopped());
    EXPECT_EQ(fx.GetPath(), "fx/full.xml");

    CParticleObject circle("circle");
    Printed([&] { circle.Init("fx/circle.xml", true, 2.0f); });
    EXPECT_EQ(circle.GetEmitter()->GetZoneType(), ZONE_CIRCLE);
    EXPECT_EQ(circle.GetEmitter()->GetCircleMin(), 15.0f);
    EXPECT_EQ(circle.GetEmitter()->GetCircleMax(), 30.0f);
    EXPECT_FALSE(circle.GetEmitter()->IsStopped());
    EXPECT_EQ(circle.GetEmitter()->GetEmissionTime(), 2.0f);
}

TEST(CParticleObject, MissingParametersAreReportedInOrder)
{
    ParticleWorld world;
    CParticleObject fx("fx");
    // bare.xml has only a texture and a count, so each of the ten parameters gives one line, in
    // this fixed order. Loading still succeeds on defaults: additive on and a point zone.
    std::string printed = Printed([&] { fx.Init("fx/bare.xml", false, 0.0f); });
    EXPECT_EQ(printed, "Info: velocity param is not exist\n"
                       "Info: angle param is not exist\n"
                       "Info: size param is not exist\n"
                       "Info: color param is not exist\n"
                       "Info: life_time param is not exist\n"
                       "Info: angular_velocity param is not exist\n"
                       "Info: speed param is not exist\n"
                       "Info: emission_rate param is not exist\n"
                       "Info: additive param is not exist\n"
                       "Info: zone param is not exist\n");
    ASSERT_NE(fx.GetEmitter(), nullptr);
    EXPECT_TRUE(fx.GetEmitter()->IsAdditive());
    EXPECT_EQ(fx.GetEmitter()->GetZoneType(), ZONE_POINT);

    CParticleObject negative("negative");
    printed = Printed([&] { negative.Init("fx/negative.xml", false, 0.0f); });
    EXPECT_NE(printed.find("Info: count param is negative! -4"), std::string::npos) << printed;
    // The count of -4 is logged and ends as an empty pool.
    EXPECT_EQ(negative.GetEmitter()->GetPoolSize(), 0);

    pugi::xml_document doc;
    doc.load_string(R"(<object type="particle" id="p" play_from_start="1"/>)");
    CBaseObject holder("holder");
    printed = Printed([&] { holder.LoadFromXml(doc.first_child(), &holder); });
    EXPECT_NE(printed.find("Info: path param is not exist"), std::string::npos) << printed;
    // The layout object is created even without a path, but it gets no emitter, although
    // play_from_start asks it to play.
    EXPECT_EQ(static_cast<CParticleObject*>(holder.GetChild("p"))->GetEmitter(), nullptr);
}

TEST(CParticleObject, PlayStopAndShootBeforeInitDoNothing)
{
    ParticleWorld world;
    CParticleObject fx("fx");
    fx.Play(1.0f);
    fx.Shoot(5);
    fx.Stop();
    qortest::SetDetachedTimeStep(0.1);
    EXPECT_EQ(fx.Update(), 0);
    EXPECT_EQ(fx.Draw(), 0);
    EXPECT_EQ(fx.GetEmitter(), nullptr);
    EXPECT_EQ(fx.GetChildCount(), 0u);
}

TEST(CParticleObject, SecondInitReplacesTheEmitterAndAFailedOneKeepsIt)
{
    ParticleWorld world;
    CParticleObject fx("fx");
    Printed([&] { fx.Init("fx/full.xml", true, 0.0f); });
    fx.Shoot(10);
    Printed([&] { fx.Init("fx/bare.xml", false, 0.0f); });
    EXPECT_EQ(fx.GetChildCount(), 1u);
    EXPECT_EQ(fx.GetEmitter()->GetPoolSize(), 5);
    // Zero, not -1: the old picture is still in the cache but nobody holds it, so the replaced
    // emitter gave its reference back.
    EXPECT_EQ(world.Refs("images/spark.png"), 0);
    EXPECT_EQ(world.Refs("images/dot.png"), 1);

    Printed([&] { fx.Init("fx/missing.xml", true, 0.0f); });
    EXPECT_EQ(fx.GetChildCount(), 1u);
    EXPECT_EQ(fx.GetEmitter()->GetPoolSize(), 5);
    // A failed load leaves the path alone too, so it still names the description that the current
    // emitter came from.
    EXPECT_EQ(fx.GetPath(), "fx/bare.xml");
}

TEST(CParticleObject, LayoutPlaysFromStartForItsTime)
{
    ParticleWorld world;
    pugi::xml_document doc;
    // The opaque attribute carries the emission time here, 0.25 s.
    doc.load_string(
        R"(<object type="particle" id="p" path="fx/full.xml" play_from_start="true" opaque="0.25"/>)");
    CBaseObject holder("holder");
    Printed([&] { holder.LoadFromXml(doc.first_child(), &holder); });
    auto* fx = dynamic_cast<CParticleObject*>(holder.GetChild("p"));
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetEmitter(), nullptr);
    EXPECT_FALSE(fx->GetEmitter()->IsStopped());
    // 0.25 s of emission in frames of 0.125 s: one frame of births, then stopped.
    qortest::SetDetachedTimeStep(0.125);
    for (int i = 0; i < 4; ++i)
        holder.Update();
    EXPECT_TRUE(fx->GetEmitter()->IsStopped());
    // The rate of 3 gives three particles in the one birth frame. At most three frames follow,
    // 0.375 s in total, which is below the shortest life of 0.5 s, so all three are still alive.
    EXPECT_EQ(fx->GetEmitter()->GetLivingCount(), 3);
}
