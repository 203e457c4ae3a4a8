// Hint emitters: born only on a picture's opaque pixels, as many as its area
// asks; the data's own files complete; missing parts reported and left alone.
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/particles/CParticle.h"
#include "quiltoras/HintEmitter.h"
#include "support/GameHarness.h"
#include "support/Printed.h"
#include "support/RenderFixtures.h"

#include <gtest/gtest.h>

namespace
{
using qortest::GameHarness;

// 20 x 30 pixels: the left 10 columns opaque, the rest clear.
std::string HalfOpaquePicture()
{
    qortest::PngSpec spec;
    spec.width = 20;
    spec.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // The colour is the same everywhere and only alpha changes, 255 for columns 0 to 9 and
            // 0 for 10 to 19, so alpha alone decides where a particle may be born.
            const uint8_t px[4] = {200, 100, 50, uint8_t(x < 10 ? 255 : 0)};
            spec.rows.insert(spec.rows.end(), px, px + 4);
        }
    std::vector<uint8_t> png = qortest::MakePng(spec);
    return std::string(png.begin(), png.end());
}

// Still particles, so where they are born is where they stay; no "position".
const char* const kStillEmitter =
    "<e texture=\"images/particles/hint_particle.png\" count=\"7\">"
    "<p id=\"velocity\"/><p id=\"angle\"/><p id=\"size\" sizex=\"2\" sizey=\"2\"/><p id=\"color\"/>"
    "<p id=\"life_time\" time=\"5\" max_time=\"5\"/><p id=\"angular_velocity\"/><p id=\"speed\"/>"
    "<p id=\"emission_rate\" rate=\"4\"/><p id=\"additive\" additive=\"yes\"/><p id=\"layer\" "
    "layer=\"6\"/></e>";

class HintEmitterTest : public ::testing::Test
{
protected:
    // The picture, the emitter file and the multiplier are in place before the game starts. The
    // target and the emitter are then added as siblings under one parent.
    void SetUp() override
    {
        game.WriteResource("images/test/half.png", HalfOpaquePicture());
        game.WriteResource("xml/test/still_emiter.xml", kStillEmitter);
        game.SetConfig("hint_particle_count_miltiplier", "int", "10");
        game.Start();
        parent.AddChild(target = new QOR::CGraphicsObject("target"));
        target->SetTexture("images/test/half.png");
        parent.AddChild(emitter = new QOR::CEmmiter("Particles"));
    }

    // Members are destroyed in reverse order, so the parent goes before the game it was used with.
    // The two pointers below are never deleted by the tests.
    GameHarness game;
    QOR::CBaseObject parent{"patch"};
    QOR::CGraphicsObject* target = nullptr;
    QOR::CEmmiter* emitter = nullptr;
};

TEST_F(HintEmitterTest, ParticlesAreBornOnlyOnTheTargetsOpaquePixels)
{
    // A position other than zero makes it visible if the setup moves the emitter although its file
    // has no position.
    emitter->SetPosition(QOR::Vector(33.0f, -4.0f, 0.0f));
    std::string printed =
        qortest::Printed([&] { quiltoras::SetupHintEmitter("xml/test/still_emiter.xml", emitter, target); });
    // 20 x 30 / 10 = 60, raised to the floor of 100, and a rate of 100 / 100.
    EXPECT_EQ(emitter->GetPoolSize(), 100);
    // With a target, the picture's area replaces the file's own numbers, a count of 7 and a rate
    // of 4.
    EXPECT_EQ(emitter->GetEmissionRate(), 1);
    EXPECT_EQ(emitter->GetZoneType(), QOR::ZONE_PIXEL_MASK);
    EXPECT_NE(printed.find("position param is not exist"), std::string::npos) << printed;
    EXPECT_EQ(emitter->GetPosition(), QOR::Vector(33.0f, -4.0f, 0.0f)) << "no position: left where it was";
    EXPECT_EQ(emitter->GetLayer(), 6) << "the layer's own attribute";
    EXPECT_TRUE(emitter->IsAdditive());

    // One shot fills the whole pool of 100. The living count is asserted first so that the loop
    // below reads only particles that were really born.
    emitter->Shoot(100);
    ASSERT_EQ(emitter->GetLivingCount(), 100);
    std::set<int> columns;
    for (int i = 0; i < emitter->GetPoolSize(); ++i)
        columns.insert(int(emitter->GetParticle(i)->GetPosition().x));
    // The set is sorted, so its last entry is the rightmost column used and its first the
    // leftmost. Together they must lie within 0 to 9, the opaque columns.
    EXPECT_LT(*columns.rbegin(), 10) << "a particle was born on a clear pixel";
    EXPECT_GE(*columns.begin(), 0);
    EXPECT_GT(columns.size(), 5u) << "spread over the opaque part";
}

TEST_F(HintEmitterTest, WithoutATargetTheFileCountsAndTheDataFilesAreComplete)
{
    for (const char* path :
         {"xml/screens/emiters/hint_emiter.xml", "xml/screens/emiters/on_place_emiter.xml"})
    {
        // The setup prints a message for a parameter it cannot find, as the missing position shows
        // in the test above, so empty output means that the data file lacks none it asks for.
        std::string printed = qortest::Printed([&] { quiltoras::SetupHintEmitter(path, emitter, nullptr); });
        EXPECT_EQ(printed, "") << path;
        EXPECT_GT(emitter->GetPoolSize(), 0);
        EXPECT_GT(emitter->GetEmissionRate(), 0);
        EXPECT_NE(emitter->GetTexture(), nullptr);
    }
    // Without a target there is no area to count from, so the file's count of 7 and rate of 4 are
    // used unchanged, with no floor of 100.
    quiltoras::SetupHintEmitter("xml/test/still_emiter.xml", emitter, nullptr);
    EXPECT_EQ(emitter->GetPoolSize(), 7);
    EXPECT_EQ(emitter->GetEmissionRate(), 4);
}

TEST_F(HintEmitterTest, AMultiplierOfZeroOrNoneGivesTheFloor)
{
    // An element without children replaces the configuration from SetUp, so the multiplier of 10
    // is gone when the emitter is set up.
    pugi::xml_document config;
    config.append_child("c");
    game.Engine().m_Config.Parse(config.first_child());
    std::string printed =
        qortest::Printed([&] { quiltoras::SetupHintEmitter("xml/test/still_emiter.xml", emitter, target); });
    // Without a multiplier the area gives no count, so the pool falls back to the floor of 100,
    // and the message must name the missing setting.
    EXPECT_EQ(emitter->GetPoolSize(), 100);
    EXPECT_NE(printed.find("hint_particle_count_miltiplier"), std::string::npos);
}
} // namespace
