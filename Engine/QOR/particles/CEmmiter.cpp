/*
 * Runs a fixed pool of particles: Update ages the living ones and then gives birth in dead
 * entries, and Draw hands the living quads to the renderer under one blend mode. Init has to come
 * before any emission, since the pool is empty until then. Update and Shoot share EmitOne as the
 * birth path, which takes a place from ZonePosition and draws the other values between the bounds.
 * m_Living follows births and deaths, so Update and Draw can skip their walk over the particles
 * when it is zero.
 */
#include "QOR/particles/CEmmiter.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/CRandom.h"
#include "QOR/core/Log.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CParticle.h"
#include "QOR/render/CRender.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CTextureResource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace QOR
{
namespace
{
// Every draw between two bounds goes through rand()'s 0..32767.
float Between(float min, float max)
{
    return CRandom().RandF(min, max);
}

// An index below count from one draw, or two when one cannot reach them all.
std::size_t DrawIndex(std::size_t count)
{
    if (count <= std::size_t(CRandom::kRandMax) + 1)
        return std::size_t(std::rand()) % count;
    // The two draws act as the digits of one larger number. With kRandMax 32767, draws of 1000 and
    // 5 give 1000 * 32768 + 5 = 32768005, which for a count of 40000 is index 8005.
    std::size_t wide =
        std::size_t(std::rand()) * (std::size_t(CRandom::kRandMax) + 1) + std::size_t(std::rand());
    return wide % count;
}
} // namespace

CEmmiter::CEmmiter(const std::string& name) : CBaseObject(name) {}

CEmmiter::~CEmmiter()
{
    ReleaseTexture();
}

// Clearing the pointer lets Init and the destructor both call this without giving the same
// reference back twice.
void CEmmiter::ReleaseTexture()
{
    if (m_Texture)
        m_Texture->Release();
    m_Texture = nullptr;
}

void CEmmiter::Init(int poolSize, const std::string& texturePath)
{
    // The old particles point at the old texture, so both go together and the living count starts
    // again from zero.
    ReleaseTexture();
    m_Particles.clear();
    m_Living = 0;
    if (poolSize > kMaxPoolSize)
    {
        LogInfo("count param is too big! %d", poolSize);
        poolSize = kMaxPoolSize;
    }
    m_PoolSize = poolSize > 0 ? poolSize : 0;

    GuiServices services = GetGuiServices();
    if (services.resources && !texturePath.empty())
    {
        std::string path =
            services.resourceMap ? services.resourceMap->GetRealPath(texturePath) : texturePath;
        IResource* resource = services.resources->GetResource(path);
        m_Texture = dynamic_cast<CTextureResource*>(resource);
        // Counted but not an image: not ours to keep.
        if (resource && !m_Texture)
            resource->Release();
    }
    m_Particles.reserve(std::size_t(m_PoolSize));
    for (int i = 0; i < m_PoolSize; ++i)
    {
        auto particle = std::make_unique<CParticle>();
        particle->SetTexture(m_Texture);
        // The particle keeps a pointer into this object, so the emitter must stay at its address
        // for as long as the pool exists.
        particle->GetTransform().parent = &m_Transform;
        m_Particles.push_back(std::move(particle));
    }
}

CParticle* CEmmiter::GetParticle(int index) const
{
    if (index < 0 || std::size_t(index) >= m_Particles.size())
        return nullptr;
    return m_Particles[std::size_t(index)].get();
}

void CEmmiter::SetColors(uint32_t start, uint32_t mid, uint32_t end)
{
    m_StartColor = FloatColor(start);
    m_MidColor = FloatColor(mid);
    m_EndColor = FloatColor(end);
}

void CEmmiter::SetCircleZone(float radiusMin, float radiusMax)
{
    m_ZoneType = ZONE_CIRCLE;
    m_RadiusMin = radiusMin;
    m_RadiusMax = radiusMax;
}

void CEmmiter::SetRectangleZone(float halfWidth, float halfHeight)
{
    m_ZoneType = ZONE_RECTANGLE;
    m_HalfWidth = halfWidth;
    m_HalfHeight = halfHeight;
}

void CEmmiter::SetPoints(const std::vector<Vector>& points)
{
    m_ZoneType = ZONE_POINT_LIST;
    m_Points = points;
    // Starts the new list at its first point. m_Stopped is left alone, so after a list has run
    // out, Update emits again only once Play or SetStopped(false) is called.
    m_NextPoint = 0;
}

void CEmmiter::SetMask(std::vector<std::vector<uint8_t>> mask, float width, float height)
{
    m_ZoneType = ZONE_PIXEL_MASK;
    m_Mask = std::move(mask);
    m_MaskWidth = width;
    m_MaskHeight = height;
    m_MaskPoints.clear();
    // The points are listed once here, so a birth is one draw among them:
    // every set point can be chosen, and a mask without one ends no search.
    std::size_t columns = m_Mask.size();
    // A width of 10.7 takes 10 columns. A negative width, or one beyond the mask, takes all its
    // columns; the rows below follow the same rule.
    if (width >= 0.0f && width < float(columns))
        columns = std::size_t(width);
    // MaskPoint stores 16-bit coordinates, so 65535 is the largest index that fits.
    columns = std::min<std::size_t>(columns, 65536);
    for (std::size_t x = 0; x < columns; ++x)
    {
        std::size_t rows = m_Mask[x].size();
        if (height >= 0.0f && height < float(rows))
            rows = std::size_t(height);
        rows = std::min<std::size_t>(rows, 65536);
        for (std::size_t y = 0; y < rows; ++y)
            if (m_Mask[x][y] == 1)
                m_MaskPoints.push_back({uint16_t(x), uint16_t(y)});
    }
}

void CEmmiter::Play(float time)
{
    m_EmissionTime = time;
    m_Stopped = false;
}

bool CEmmiter::ZonePosition(float angle, Vector& position)
{
    switch (m_ZoneType)
    {
    case ZONE_CIRCLE:
    {
        float r = Between(m_RadiusMin, m_RadiusMax);
        // The negated sine matches the direction CParticle::Init derives from the same angle, so
        // with positive radius and speed a particle flies straight outward: at angle 0 and radius
        // 10 it is born at (10, 0) and moves along +x.
        position = Vector(std::cos(angle) * r, -std::sin(angle) * r, 0.0f);
        return true;
    }
    case ZONE_RECTANGLE:
    {
        float y = Between(-m_HalfHeight, m_HalfHeight);
        float x = Between(-m_HalfWidth, m_HalfWidth);
        position = Vector(x, y, 0.0f);
        return true;
    }
    case ZONE_POINT_LIST:
        // Running out is noticed on the attempt after the last point: with 3 points, the fourth
        // attempt that finds a free entry stops the emitter.
        if (m_NextPoint >= m_Points.size())
        {
            m_Stopped = true;
            return false;
        }
        position = m_Points[m_NextPoint++];
        return true;
    case ZONE_PIXEL_MASK:
    {
        if (m_MaskPoints.empty())
            return false;
        const MaskPoint& p = m_MaskPoints[DrawIndex(m_MaskPoints.size())];
        position = Vector(float(p.x), float(p.y), 0.0f);
        return true;
    }
    default:
        position = Vector();
        return true;
    }
}

bool CEmmiter::EmitOne(std::size_t& cursor)
{
    // The caller keeps the cursor for a whole burst, so the burst walks the pool once instead of
    // searching from the start for each birth.
    while (cursor < m_Particles.size() && m_Particles[cursor]->IsAlive())
        ++cursor;
    if (cursor >= m_Particles.size())
        return false;
    CParticle::Birth birth;
    birth.angle = Between(m_AngleMin, m_AngleMax);
    // The angle is drawn first because the circle zone needs it. A zone without a place ends the
    // attempt before the pool entry is touched.
    if (!ZonePosition(birth.angle, birth.position))
        return false;
    birth.sizes.x = Between(m_SizeMin.x, m_SizeMax.x);
    birth.sizes.y = Between(m_SizeMin.y, m_SizeMax.y);
    birth.sizes.z = Between(m_SizeMin.z, m_SizeMax.z);
    birth.angularVelocity = Between(m_AngularMin, m_AngularMax);
    birth.acceleration = Between(m_AccelerationMin, m_AccelerationMax);
    birth.speed = Between(m_SpeedMin, m_SpeedMax);
    birth.life = Between(m_LifeMin, m_LifeMax);
    birth.start = m_StartColor;
    birth.mid = m_MidColor;
    birth.end = m_EndColor;
    bool died = false;
    if (m_Particles[cursor]->Init(birth, died) && !died)
        ++m_Living; // a particle whose life ends in its birth step never counts
    // Moves on even if the particle died in its birth step, so one burst uses an entry at most
    // once.
    ++cursor;
    return true;
}

void CEmmiter::Shoot(int n)
{
    // Other negative counts emit nothing, since the loop below then never runs.
    if (n == -1)
    {
        if (m_Stopped)
            return;
        n = m_EmissionRate;
    }
    std::size_t cursor = 0;
    for (int i = 0; i < n; ++i)
        if (!EmitOne(cursor))
            break;
}

int CEmmiter::Update()
{
    float dt = float(GetEngineTimeStep());
    if (m_EmissionTime > 0.0f)
    {
        m_EmissionTime -= dt;
        // With 0.05 s left and steps of 0.033 s, the first update leaves 0.017 and emits; the
        // second reaches zero and stops before its own emission.
        if (m_EmissionTime <= 0.0f)
        {
            m_EmissionTime = 0.0f;
            m_Stopped = true;
        }
    }
    // Ageing comes before emission: entries freed here can be filled in the same update, and
    // newborns, already moved once by CParticle::Init, do not get a second step.
    if (m_Living > 0)
        for (auto& particle : m_Particles)
            if (particle->IsAlive() && particle->Update(dt))
                --m_Living;
    if (m_Stopped)
        return WALK_NOT_HANDLED;
    std::size_t cursor = 0;
    for (int i = 0; i < m_EmissionRate; ++i)
        if (!EmitOne(cursor))
            break;
    return WALK_NOT_HANDLED;
}

int CEmmiter::Draw()
{
    if (m_Living <= 0)
        return WALK_NOT_HANDLED;
    CRender* render = GetGuiRender();
    if (!render)
        return WALK_NOT_HANDLED;
    BlendMode before = render->m_BlendMode;
    render->SetBlendMode(m_Additive ? BLEND_ADDITIVE : BLEND_NORMAL);
    const Texture* texture = m_Texture ? &m_Texture->m_Texture : nullptr;
    for (auto& particle : m_Particles)
        if (particle->IsAlive())
            render->AddMesh(texture, particle->GetMesh());
    // What is drawn next keeps the blending it had.
    render->SetBlendMode(before);
    return WALK_NOT_HANDLED;
}
} // namespace QOR
