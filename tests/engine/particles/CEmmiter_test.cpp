/*
 * Steps a CEmmiter by hand and checks which particles are left in its pool. Ticker supplies the
 * engine and the sine table, and Make builds an emitter whose particles outlive most of the runs.
 * Births come from Play followed by frames or straight from Shoot; Positions then gathers the
 * living particles, and Draw recomputes a random value for comparison. Much of the arithmetic
 * rests on a particle being 0.033 s old at birth.
 */
#include "../gui/SpriteWorld.h"

#include "QOR/core/SinTable.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"
#include "QOR/particles/CParticle.h"
#include "support/DetachedEngine.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace QOR;
using qortest::Printed;
using qortest::SpriteWorld;

namespace
{
// Declared first in a test, so the engine and the sine table are there before the first birth and
// the engine outlives the emitters. Update reads its step from the engine, which is why Frame sets
// it beforehand and zeroes it afterwards.
struct Ticker
{
    qortest::DetachedEngine detached;
    Ticker() { InitSinTable(); }
    ~Ticker() { qortest::SetDetachedTimeStep(0.0); }
    void Frame(CEmmiter& emitter, double dt)
    {
        qortest::SetDetachedTimeStep(dt);
        emitter.Update();
        qortest::SetDetachedTimeStep(0.0);
    }
};

// A long-lived effect of rate `rate` over a pool of `pool`.
std::unique_ptr<CEmmiter> Make(int pool, int rate, float life = 100.0f)
{
    auto emitter = std::make_unique<CEmmiter>("e");
    emitter->Init(pool, "");
    emitter->SetEmissionRate(rate);
    emitter->SetLife(life, life);
    return emitter;
}

// Walks the pool from slot 0 up, so the result is in slot order, with dead slots left out.
std::vector<Vector> Positions(const CEmmiter& emitter)
{
    std::vector<Vector> out;
    for (int i = 0; i < emitter.GetPoolSize(); ++i)
        if (emitter.GetParticle(i)->IsAlive())
            out.push_back(emitter.GetParticle(i)->GetPosition());
    return out;
}

// Maps r from 0..32767 linearly onto min..max: between 10 and 20, 0 gives 10, 16384 about 15 and
// 32767 gives 20.
float Draw(float min, float max, int r)
{
    return min + float(r) * (1.0f / 32767.0f) * (max - min);
}
} // namespace

TEST(CEmmiter, RateIsCappedByThePool)
{
    Ticker t;
    auto emitter = Make(3, 5, 0.2f);
    emitter->Play(0);
    t.Frame(*emitter, 0.04);
    EXPECT_EQ(emitter->GetLivingCount(), 3);
    t.Frame(*emitter, 0.04);
    EXPECT_EQ(emitter->GetLivingCount(), 3);
    // Born with 0.033 s of age: all three die in the frame that passes 0.2 s, and three more are born.
    for (int i = 0; i < 3; ++i)
        t.Frame(*emitter, 0.04);
    // Four frames of ageing after the birth frame: 0.033 + 4 * 0.04 = 0.193. The birth frame
    // itself adds nothing.
    EXPECT_NEAR(emitter->GetParticle(0)->GetAge(), 0.193f, 1e-4);
    t.Frame(*emitter, 0.04);
    EXPECT_EQ(emitter->GetLivingCount(), 3);
    // Without a rebirth the age would be 0.233. A lower one shows that slots freed by a death are
    // filled again within the same Update.
    EXPECT_LT(emitter->GetParticle(0)->GetAge(), 0.1f);
}

TEST(CEmmiter, EmissionTimeHugeTinyAndZeroSteps)
{
    Ticker t;
    struct Case
    {
        const char* name;
        float time;
        double dt;
        int frames;
        int born;
        int tolerance;
    };
    // The frame that reaches the emission time gives no birth: 2 / 0.125 = 16, so 15 frames emit,
    // and one step of 10 s emits nothing. Births go by Update and not by seconds, hence 50 from 50
    // zero steps. Summing 0.001 may reach 2 a frame early or late, so that case has a tolerance of
    // one.
    const std::vector<Case> cases = {
        {"Play(2) in frames of 0.125 s", 2.0f, 0.125, 20, 15, 0},
        {"Play(2), one huge step", 2.0f, 10.0, 1, 0, 0},
        {"Play(2), many tiny steps", 2.0f, 0.001, 3000, 1999, 1},
        {"Play(2), zero steps", 2.0f, 0.0, 50, 50, 0},
        {"Play(0) until stopped", 0.0f, 0.125, 40, 40, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto emitter = Make(4000, 1);
        emitter->Play(c.time);
        for (int i = 0; i < c.frames; ++i)
            t.Frame(*emitter, c.dt);
        EXPECT_NEAR(emitter->GetLivingCount(), c.born, c.tolerance);
        EXPECT_EQ(emitter->IsStopped(), c.time > 0.0f && c.born < c.frames);
    }
    auto emitter = Make(100, 1);
    emitter->Play(0);
    t.Frame(*emitter, 0.1);
    emitter->Stop();
    t.Frame(*emitter, 0.1);
    EXPECT_EQ(emitter->GetLivingCount(), 1);
}

TEST(CEmmiter, ShootBurstsAlsoWhileStopped)
{
    Ticker t;
    auto emitter = Make(20, 3);
    // -1 asks for one burst of the emission rate. It gives nothing while stopped, but 3 on the
    // playing emitter below; a positive count is shot in either state, up to the free slots.
    emitter->Shoot(-1);
    EXPECT_EQ(emitter->GetLivingCount(), 0);
    emitter->Shoot(10);
    EXPECT_EQ(emitter->GetLivingCount(), 10);
    EXPECT_TRUE(emitter->IsStopped());
    emitter->Shoot(15);
    EXPECT_EQ(emitter->GetLivingCount(), 20);
    emitter->Shoot(-7);
    EXPECT_EQ(emitter->GetLivingCount(), 20);

    auto playing = Make(20, 3);
    playing->Play(0);
    playing->Shoot(-1);
    EXPECT_EQ(playing->GetLivingCount(), 3);

    CEmmiter empty("empty");
    empty.Shoot(5);
    empty.Play(0);
    t.Frame(empty, 0.1);
    EXPECT_EQ(empty.GetLivingCount(), 0);
}

TEST(CEmmiter, DrawsFollowTheFifteenBitGeneratorInOrder)
{
    Ticker t;
    auto emitter = Make(1, 1);
    emitter->SetAngle(0.0f, 1.0f);
    emitter->SetCircleZone(15.0f, 30.0f);
    emitter->SetSizes(Vector(1, 2, 3), Vector(11, 12, 13));
    emitter->SetAngularVelocity(0.0f, 0.0f);
    emitter->SetAcceleration(0.0f, 0.0f);
    emitter->SetSpeed(10.0f, 20.0f);
    emitter->SetLife(5.0f, 9.0f);

    std::srand(7);
    std::vector<int> r;
    for (int i = 0; i < 9; ++i)
        r.push_back(std::rand());
    // Seeds again with the same value, so the emitter draws the nine numbers just read.
    std::srand(7);
    emitter->Shoot(1);

    CParticle* p = emitter->GetParticle(0);
    // The draws run angle, radius, sizes, and so on to speed at index 7 and life at index 8. A
    // range with equal ends still uses up a number; skipping it would shift the later ones.
    float angle = Draw(0.0f, 1.0f, r[0]);
    float radius = Draw(15.0f, 30.0f, r[1]);
    float speed = Draw(10.0f, 20.0f, r[7]);
    EXPECT_FLOAT_EQ(p->GetAngle(), angle);
    EXPECT_FLOAT_EQ(p->GetLife(), Draw(5.0f, 9.0f, r[8]));
    EXPECT_FLOAT_EQ(p->GetSpeed(), speed);
    // The birth step has already carried the particle 0.033 s outwards from the circle. The minus
    // is there because y grows down the screen.
    EXPECT_NEAR(p->GetPosition().x, std::cos(angle) * (radius + speed * 0.033f), 1e-3);
    EXPECT_NEAR(p->GetPosition().y, -std::sin(angle) * (radius + speed * 0.033f), 1e-3);
    float birthSide = Draw(1.0f, 11.0f, r[2]);
    float midSide = Draw(2.0f, 12.0f, r[3]);
    // The side reaches the middle size at half the life, hence the factor 2 below: at f = 0.25 it
    // is halfway there.
    float f = 0.033f / p->GetLife();
    EXPECT_NEAR(p->GetSide(), birthSide + (midSide - birthSide) * 2 * f, 1e-3);
}

TEST(CEmmiter, ZonesKeepBirthsInsideTheirBounds)
{
    Ticker t;
    struct Case
    {
        const char* name;
        int zone;
        float a;
        float b;
    };
    // For the circle, a and b are the inner and outer radius; for the rectangle they are half its
    // width and half its height.
    const std::vector<Case> cases = {
        {"point", ZONE_POINT, 0, 0},
        {"circle 15..30", ZONE_CIRCLE, 15, 30},
        {"rectangle 40 x 20", ZONE_RECTANGLE, 20, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto emitter = Make(2000, 0);
        emitter->SetAngle(0.0f, 6.2831853f);
        emitter->SetSizes(Vector(1, 1, 1), Vector(4, 4, 4));
        emitter->SetLife(1.0f, 2.0f);
        if (c.zone == ZONE_CIRCLE)
            emitter->SetCircleZone(c.a, c.b);
        if (c.zone == ZONE_RECTANGLE)
            emitter->SetRectangleZone(c.a, c.b);
        std::srand(3);
        emitter->Shoot(2000);
        float minR = 1e9f, maxR = 0, maxX = 0, maxY = 0;
        for (const Vector& p : Positions(*emitter))
        {
            float r = std::sqrt(p.x * p.x + p.y * p.y);
            minR = std::min(minR, r);
            maxR = std::max(maxR, r);
            maxX = std::max(maxX, std::fabs(p.x));
            maxY = std::max(maxY, std::fabs(p.y));
        }
        for (int i = 0; i < 2000; ++i)
        {
            float life = emitter->GetParticle(i)->GetLife();
            EXPECT_TRUE(life >= 1.0f && life <= 2.0f) << life;
        }
        switch (c.zone)
        {
        case ZONE_POINT:
            EXPECT_EQ(maxR, 0.0f);
            break;
        case ZONE_CIRCLE:
            // The first two checks bound the ring. The next two need births near both edges, so a
            // zone that used only its middle would fail too.
            EXPECT_GE(minR, 15.0f - 1e-3f);
            EXPECT_LE(maxR, 30.0f + 1e-3f);
            EXPECT_GT(maxR, 29.5f);
            EXPECT_LT(minR, 15.5f);
            break;
        default:
            EXPECT_LE(maxX, 20.0f + 1e-3f);
            EXPECT_LE(maxY, 10.0f + 1e-3f);
            EXPECT_GT(maxX, 19.5f);
            EXPECT_GT(maxY, 9.5f);
        }
    }
}

TEST(CEmmiter, PointListIsUsedOnceThenTheEmitterStops)
{
    Ticker t;
    auto emitter = Make(10, 2);
    emitter->SetPoints({Vector(1, 2, 0), Vector(3, 4, 0), Vector(5, 6, 0)});
    emitter->Play(0);
    // A zero step still emits two. Three points therefore last for one full frame and one with a
    // single birth, and then the emitter stops by itself.
    t.Frame(*emitter, 0.0);
    EXPECT_EQ(emitter->GetLivingCount(), 2);
    t.Frame(*emitter, 0.0);
    EXPECT_EQ(emitter->GetLivingCount(), 3);
    EXPECT_TRUE(emitter->IsStopped());
    EXPECT_EQ(Positions(*emitter), (std::vector<Vector>{Vector(1, 2, 0), Vector(3, 4, 0), Vector(5, 6, 0)}));
}

TEST(CEmmiter, PixelMaskSearch)
{
    Ticker t;
    using Mask = std::vector<std::vector<uint8_t>>;
    struct Case
    {
        const char* name;
        Mask mask;
        float width;
        float height;
        std::set<std::pair<int, int>> points;
    };
    // The outer index of a mask is x and the inner one y: {{0, 1}, {0, 0}, {1, 0}} has (0, 1) and
    // (2, 0) set. Width limits x and height limits y, even where pixels beyond them are set.
    const std::vector<Case> cases = {
        {"one pixel", {{1}}, 1, 1, {{0, 0}}},
        {"every pixel, last column and row too",
         {{1, 1}, {1, 1}, {1, 1}},
         3,
         2,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"only the set ones", {{0, 1}, {0, 0}, {1, 0}}, 3, 2, {{0, 1}, {2, 0}}},
        {"within width and height", {{1, 1}, {1, 1}, {1, 1}}, 2, 1, {{0, 0}, {1, 0}}},
        {"no pixel set", {{0, 0}, {0, 0}}, 2, 2, {}},
        {"no mask", {}, 4, 4, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto emitter = Make(300, 0);
        emitter->SetMask(c.mask, c.width, c.height);
        EXPECT_EQ(emitter->GetZoneType(), ZONE_PIXEL_MASK);
        emitter->Shoot(300);
        std::set<std::pair<int, int>> seen;
        for (const Vector& p : Positions(*emitter))
            seen.insert({int(p.x), int(p.y)});
        EXPECT_EQ(seen, c.points);
        EXPECT_EQ(emitter->GetLivingCount(), c.points.empty() ? 0 : 300);
        // Where no pixel was usable the pool is still empty, so this frame asks for five births
        // that have no place to go. It only has to return.
        emitter->Play(0);
        emitter->SetEmissionRate(5);
        t.Frame(*emitter, 0.04);
    }
}

TEST(CEmmiter, LivingCountStaysRightWhenAParticleDiesInItsBirthStep)
{
    Ticker t;
    // A life of 0.01 s is shorter than the 0.033 s birth step, so these particles are dead before
    // Shoot returns and must not be counted.
    auto emitter = Make(10, 4, 0.01f);
    emitter->Shoot(5);
    EXPECT_EQ(emitter->GetLivingCount(), 0);
    emitter->Play(0);
    for (int i = 0; i < 3; ++i)
        t.Frame(*emitter, 0.04);
    EXPECT_EQ(emitter->GetLivingCount(), 0);
    emitter->SetLife(0.05f, 0.05f);
    t.Frame(*emitter, 0.01);
    EXPECT_EQ(emitter->GetLivingCount(), 4);
    emitter->Stop();
    // 0.033 + 0.04 = 0.073 is past 0.05: particles go on ageing and dying after Stop.
    t.Frame(*emitter, 0.04);
    EXPECT_EQ(emitter->GetLivingCount(), 0);
}

TEST(CEmmiter, PoolLimit)
{
    struct Case
    {
        int asked;
        int made;
        bool told;
    };
    // Above the limit the pool is cut to it with a message; a negative count gives an empty pool
    // silently.
    const std::vector<Case> cases = {
        {CEmmiter::kMaxPoolSize - 1, CEmmiter::kMaxPoolSize - 1, false},
        {CEmmiter::kMaxPoolSize, CEmmiter::kMaxPoolSize, false},
        {CEmmiter::kMaxPoolSize + 1, CEmmiter::kMaxPoolSize, true},
        {-3, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        CEmmiter emitter("e");
        std::string printed = Printed([&] { emitter.Init(c.asked, ""); });
        EXPECT_EQ(emitter.GetPoolSize(), c.made);
        EXPECT_EQ(printed.find("count param is too big") != std::string::npos, c.told) << printed;
    }
}

TEST(CEmmiter, PoolTextureReferenceIsGivenBack)
{
    SpriteWorld world;
    world.Png("images/spark.png", 8, 8, 255, 255, 255);
    world.Png("images/dot.png", 4, 4, 255, 255, 255);
    {
        CEmmiter emitter("e");
        emitter.Init(50, "images/spark.png");
        // The pool holds one reference, not one per particle, and slot 49, the last, shows the
        // same texture.
        EXPECT_EQ(world.Refs("images/spark.png"), 1);
        EXPECT_EQ(emitter.GetParticle(49)->GetTexture(), emitter.GetTexture());
        emitter.Init(10, "images/dot.png");
        EXPECT_EQ(world.Refs("images/spark.png"), 0);
        EXPECT_EQ(world.Refs("images/dot.png"), 1);
    }
    EXPECT_EQ(world.Refs("images/dot.png"), 0);
}

TEST(CEmmiter, AdditiveBlendDoesNotLeakIntoTheNextDraw)
{
    SpriteWorld world;
    InitSinTable();
    world.harness.render.BeginFrame();
    for (bool additive : {true, false})
    {
        SCOPED_TRACE(additive);
        CEmmiter emitter("e");
        emitter.Init(5, "");
        emitter.SetLife(1, 1);
        emitter.SetSizes(Vector(4, 4, 4), Vector(4, 4, 4));
        emitter.SetAdditive(additive);
        // A mode left by some earlier draw. Both passes, additive or not, have to leave it in
        // place again.
        world.harness.render.SetBlendMode(BLEND_SCREEN);
        int before = world.harness.render.m_FrameDrawCalls;
        EXPECT_EQ(emitter.Draw(), 0); // nothing living: nothing drawn
        emitter.Shoot(5);
        EXPECT_EQ(emitter.Draw(), 0);
        EXPECT_EQ(world.harness.render.m_BlendMode, BLEND_SCREEN);
        // The particles went out in their own blending, before it was put back.
        EXPECT_EQ(world.harness.render.m_FrameDrawCalls, before + 1);
        EXPECT_EQ(emitter.OnMouseMove(), 0);
    }
    world.harness.EndFrame();
}
