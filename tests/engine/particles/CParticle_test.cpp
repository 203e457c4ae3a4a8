/*
 * Checks a single CParticle from its birth to its death. MakeBirth gives a common set of birth
 * values, Init puts them into a particle and already runs the first 0.033 s, and Update takes it
 * further. The tests compare side, colour, place, direction and mesh with values worked out by
 * hand.
 */
#include "QOR/core/CMesh.h"
#include "QOR/core/SinTable.h"
#include "QOR/particles/CParticle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace QOR;

namespace
{
// With a life of 1 s the age is also the fraction of the life passed. The sizes and the three
// colours are those at birth, at mid-life and at the end.
CParticle::Birth MakeBirth()
{
    CParticle::Birth birth;
    birth.start = FloatColor(0.0f, 0.0f, 100.0f, 200.0f); // a, r, g, b
    birth.mid = FloatColor(255.0f, 100.0f, 100.0f, 100.0f);
    birth.end = FloatColor(0.0f, 200.0f, 0.0f, 0.0f);
    birth.sizes = Vector(10, 20, 0);
    birth.life = 1.0f;
    return birth;
}
} // namespace

TEST(CParticle, SizeAndColourFollowTheLifeWithoutAJumpAtMidLife)
{
    InitSinTable();
    struct Case
    {
        float age;
        float side;
        float alpha;
        float red;
    };
    // At 0.033 s the way to mid-life is 0.066 done: side 10 + 10 * 0.066 = 10.66, alpha 255 *
    // 0.066 = 16.83. At 0.75 s the second half is half done, so side 20 has shrunk to 10. Past the
    // end the last values stay.
    const std::vector<Case> cases = {
        {0.033f, 10.66f, 16.83f, 6.6f}, // just born
        {0.25f, 15.0f, 127.5f, 50.0f},    {0.4999f, 20.0f, 255.0f, 100.0f}, {0.5f, 20.0f, 255.0f, 100.0f},
        {0.5001f, 20.0f, 255.0f, 100.0f}, {0.75f, 10.0f, 127.5f, 150.0f},   {1.0f, 0.0f, 0.0f, 200.0f},
        {5.0f, 0.0f, 0.0f, 200.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.age);
        CParticle particle;
        // Starts as true, so Init has to write the flag itself for the check below to pass.
        bool died = true;
        ASSERT_TRUE(particle.Init(MakeBirth(), died));
        EXPECT_FALSE(died);
        // Init has used up the first 0.033 s, so only the rest is added.
        if (c.age > 0.033f)
            particle.Update(c.age - 0.033f);
        EXPECT_NEAR(particle.GetSide(), c.side, 0.05f);
        EXPECT_NEAR(particle.GetColor().a, c.alpha, 0.3f);
        EXPECT_NEAR(particle.GetColor().r, c.red, 0.1f);
        EXPECT_EQ(particle.IsAlive(), c.age < 1.0f);
    }
}

TEST(CParticle, NewParticleHasMovedOneBirthStep)
{
    InitSinTable();
    struct Case
    {
        float angle;
        float acceleration;
        float angularVelocity;
        Vector position;
    };
    // 100 * 0.033 = 3.3. Acceleration changes the speed before the move, so it adds the full 1000
    // * 0.033 * 0.033 = 1.089 to the first step.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0.0f, {3.3f, 0, 0}},
        {3.1415927f / 2, 0.0f, 0.0f, {0, -3.3f, 0}}, // up the screen
        {0.0f, 1000.0f, 0.0f, {3.3f + 1000 * 0.033f * 0.033f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        CParticle::Birth birth = MakeBirth();
        birth.angle = c.angle;
        birth.speed = 100.0f;
        birth.acceleration = c.acceleration;
        birth.position = Vector(0, 0, 0);
        CParticle particle;
        bool died = false;
        particle.Init(birth, died);
        EXPECT_NEAR(particle.GetPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(particle.GetPosition().y, c.position.y, 1e-3);
    }

    // Turning changes the direction of flight and the quad's angle.
    CParticle::Birth birth = MakeBirth();
    birth.angularVelocity = 3.1415927f;
    birth.speed = 10.0f;
    CParticle turning;
    bool died = false;
    turning.Init(birth, died);
    // Half a second of turning in all, birth step included, is a quarter turn: from flying right
    // to flying up.
    turning.Update(0.5f - 0.033f);
    EXPECT_NEAR(turning.GetAngle(), 3.1415927f / 2, 1e-4);
    EXPECT_NEAR(turning.GetDirection().y, -1.0f, 1e-4);
    EXPECT_NEAR(turning.GetTransform().angle, 3.1415927f / 2, 1e-4);
}

TEST(CParticle, LivesOnceAndItsQuadIsASquareAroundIt)
{
    InitSinTable();
    CParticle particle;
    EXPECT_FALSE(particle.IsAlive());
    EXPECT_EQ(particle.GetSide(), 8.0f);

    CParticle::Birth birth = MakeBirth();
    birth.position = Vector(100, 50, 0);
    bool died = false;
    ASSERT_TRUE(particle.Init(birth, died));
    EXPECT_FALSE(particle.Init(birth, died)); // alive: left as it is
    particle.Update(0.25f - 0.033f);
    const CMesh& mesh = particle.GetMesh();
    float view = CMesh::GetViewHeight();
    std::vector<float> xs, ys;
    for (int i = 0; i < 4; ++i)
    {
        xs.push_back(mesh.vertices[i].x);
        ys.push_back(view - mesh.vertices[i].y);
        // Alpha is the top byte: 127.5 at a quarter of the life, cut to 127.
        EXPECT_EQ(mesh.vertices[i].color >> 24, 127u);
    }
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 100 - 7.5f, 1e-3);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 100 + 7.5f, 1e-3);
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), 50 - 7.5f, 1e-3);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 50 + 7.5f, 1e-3);

    EXPECT_TRUE(particle.Update(1.0f));
    EXPECT_FALSE(particle.IsAlive());

    // No life at all ends in the birth step.
    CParticle brief;
    birth.life = 0.0f;
    // Init still returns true, as the particle was taken on; its death is told only through died.
    ASSERT_TRUE(brief.Init(birth, died));
    EXPECT_TRUE(died);
    EXPECT_FALSE(brief.IsAlive());
}
