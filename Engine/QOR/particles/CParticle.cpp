/*
 * Ages and moves one particle and rebuilds its square after each step. Init copies the birth
 * values and runs a first Update; the owner then calls Update until it returns true, after which
 * the entry can be born again. Colour and side each follow two straight lines, from birth to
 * mid-life and from there to death.
 */
#include "QOR/particles/CParticle.h"

#include "QOR/core/ColorConvert.h"

#include <cmath>

namespace QOR
{
namespace
{
FloatColor Mix(const FloatColor& from, const FloatColor& to, float u)
{
    FloatColor c;
    c.r = from.r + (to.r - from.r) * u;
    c.g = from.g + (to.g - from.g) * u;
    c.b = from.b + (to.b - from.b) * u;
    c.a = from.a + (to.a - from.a) * u;
    return c;
}

uint32_t Pack(const FloatColor& c)
{
    return uint32_t(FloatToByteBits(c.a)) << 24 | uint32_t(FloatToByteBits(c.r)) << 16 |
           uint32_t(FloatToByteBits(c.g)) << 8 | uint32_t(FloatToByteBits(c.b));
}
} // namespace

CParticle::CParticle()
{
    m_Mesh.Create(4, 6);
    UpdateQuad();
}

CParticle::~CParticle() = default;

bool CParticle::Init(const Birth& birth, bool& died)
{
    died = false;
    if (m_Alive)
        return false;
    m_Age = 0.0f;
    m_Start = birth.start;
    m_Mid = birth.mid;
    m_End = birth.end;
    m_Angle = birth.angle;
    m_Direction = Vector(std::cos(m_Angle), -std::sin(m_Angle), 0.0f);
    m_Speed = birth.speed;
    m_Acceleration = birth.acceleration;
    m_AngularVelocity = birth.angularVelocity;
    m_Life = birth.life;
    m_SizeBirth = birth.sizes.x;
    m_SizeMid = birth.sizes.y;
    m_SizeDeath = birth.sizes.z;
    m_Transform.position = birth.position;
    // Must be set before the step below, which clears it again when that step ends the life.
    m_Alive = true;
    died = Update(0.033f);
    return true;
}

bool CParticle::Update(float dt)
{
    bool died = false;
    m_Age += dt;
    // A life of 0 or less is over at once.
    float f = m_Life > 0.0f ? m_Age / m_Life : 1.0f;
    // Written as a negation so that a fraction that is not a number also ends the life.
    if (!(f < 1.0f))
    {
        m_Alive = false;
        died = true;
        f = 1.0f;
    }
    // The new speed already counts for this step: speed 10 with acceleration 100 over 0.033 s
    // becomes 13.3 and moves the particle about 0.44.
    m_Speed += m_Acceleration * dt;
    if (m_AngularVelocity != 0.0f)
    {
        m_Angle += m_AngularVelocity * dt;
        m_Direction = Vector(std::cos(m_Angle), -std::sin(m_Angle), 0.0f);
        m_Transform.angle = m_Angle;
    }
    m_Transform.position.x += m_Direction.x * m_Speed * dt;
    m_Transform.position.y += m_Direction.y * m_Speed * dt;
    if (f <= 0.5f)
    {
        float u = 2.0f * f;
        m_Color = Mix(m_Start, m_Mid, u);
        m_Side = m_SizeBirth + (m_SizeMid - m_SizeBirth) * u;
    }
    else
    {
        // At age 1.5 of a life of 2, f is 0.75 and u is 0.5, halfway from the mid-life values to
        // the final ones.
        float u = (f - 0.5f) * 2.0f;
        m_Color = Mix(m_Mid, m_End, u);
        m_Side = m_SizeMid + (m_SizeDeath - m_SizeMid) * u;
    }
    UpdateQuad();
    return died;
}

void CParticle::UpdateQuad()
{
    // The hot spot is the centre, so a changing side grows or shrinks the square around its
    // position.
    m_Transform.hotSpot = Vector(m_Side / 2.0f, m_Side / 2.0f, 0.0f);
    m_Mesh.SetQuad(m_UV, m_Transform, Vector(m_Side, m_Side, 0.0f), Pack(m_Color), Vector());
}
} // namespace QOR
