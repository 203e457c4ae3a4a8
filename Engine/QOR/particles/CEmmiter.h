#pragma once
#include "QOR/core/FloatColor.h"
#include "QOR/gui/CBaseObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QOR
{
class CParticle;
class CTextureResource;

enum EmissionZone
{
    ZONE_POINT = 0,
    ZONE_CIRCLE = 1,
    ZONE_RECTANGLE = 2,
    ZONE_POINT_LIST = 3,
    ZONE_PIXEL_MASK = 4,
};

// A particle emitter: a fixed pool of particles born around the emitter with
// values drawn between per-effect bounds, drawn as quads of one shared
// texture. The emitter owns its particles, the point list, the pixel mask and
// one reference on the pool's texture, all given back when it goes or is set
// up again. Emission and update allocate nothing.
class CEmmiter : public CBaseObject
{
public:
    // Pools larger than this are cut to it (with a diagnostic).
    static constexpr int kMaxPoolSize = 65536;

    explicit CEmmiter(const std::string& name);
    ~CEmmiter() override;

    int OnMouseMove() override { return WALK_NOT_HANDLED; }
    int Update() override;
    int Draw() override;

    // Makes the pool (a negative size makes none) sharing the texture at path
    // from the resource cache; replaces any pool made before.
    void Init(int poolSize, const std::string& texturePath);
    // Emits up to n particles now, also while stopped; -1 means the emission
    // rate and does nothing while stopped.
    void Shoot(int n);
    // Emits for time seconds (0 or less: until stopped).
    void Play(float time);
    // Living particles finish their lives.
    void Stop() { m_Stopped = true; }

    // Packed 0xAARRGGBB colours at birth, mid-life and death.
    void SetColors(uint32_t start, uint32_t mid, uint32_t end);
    void SetSpeed(float min, float max) { m_SpeedMin = min, m_SpeedMax = max; }
    void SetAcceleration(float min, float max) { m_AccelerationMin = min, m_AccelerationMax = max; }
    void SetAngularVelocity(float min, float max) { m_AngularMin = min, m_AngularMax = max; }
    void SetLife(float min, float max) { m_LifeMin = min, m_LifeMax = max; }
    // Radians.
    void SetAngle(float min, float max) { m_AngleMin = min, m_AngleMax = max; }
    // Sides at birth (x), mid-life (y) and death (z).
    void SetSizes(const Vector& min, const Vector& max) { m_SizeMin = min, m_SizeMax = max; }
    void SetEmissionRate(int rate) { m_EmissionRate = rate; }
    void SetAdditive(bool additive) { m_Additive = additive; }
    void SetEmissionTime(float seconds) { m_EmissionTime = seconds; }
    void SetStopped(bool stopped) { m_Stopped = stopped; }
    void SetZoneType(int type) { m_ZoneType = type; }
    void SetCircleZone(float radiusMin, float radiusMax);
    void SetRectangleZone(float halfWidth, float halfHeight);
    // Zone 3: each point is used once, then the emitter stops.
    void SetPoints(const std::vector<Vector>& points);
    // Zone 4: particles are born on the set points (mask[x][y] == 1) of the
    // mask's first width columns and height rows. A mask without a set point
    // there emits nothing.
    void SetMask(std::vector<std::vector<uint8_t>> mask, float width, float height);

    bool IsStopped() const { return m_Stopped; }
    bool IsAdditive() const { return m_Additive; }
    float GetEmissionTime() const { return m_EmissionTime; }
    int GetEmissionRate() const { return m_EmissionRate; }
    int GetPoolSize() const { return m_PoolSize; }
    int GetLivingCount() const { return m_Living; }
    int GetZoneType() const { return m_ZoneType; }
    float GetCircleMin() const { return m_RadiusMin; }
    float GetCircleMax() const { return m_RadiusMax; }
    float GetHalfWidth() const { return m_HalfWidth; }
    float GetHalfHeight() const { return m_HalfHeight; }
    Vector GetSizeMin() const { return m_SizeMin; }
    Vector GetSizeMax() const { return m_SizeMax; }
    float GetAngleMin() const { return m_AngleMin; }
    float GetAngleMax() const { return m_AngleMax; }
    float GetLifeMin() const { return m_LifeMin; }
    float GetLifeMax() const { return m_LifeMax; }
    const FloatColor& GetStartColor() const { return m_StartColor; }
    const FloatColor& GetMidColor() const { return m_MidColor; }
    const FloatColor& GetEndColor() const { return m_EndColor; }
    CParticle* GetParticle(int index) const;
    CTextureResource* GetTexture() const { return m_Texture; }

private:
    // One particle into the first dead entry from *cursor on; false when the
    // pool is full or the zone has no place to give.
    bool EmitOne(std::size_t& cursor);
    bool ZonePosition(float angle, Vector& position);
    void ReleaseTexture();

    std::vector<std::unique_ptr<CParticle>> m_Particles;
    int m_PoolSize = 0;
    bool m_Stopped = true;
    bool m_Additive = true;
    float m_EmissionTime = 0.0f;
    float m_SpeedMin = 0.0f, m_SpeedMax = 0.0f;
    float m_AccelerationMin = 0.0f, m_AccelerationMax = 0.0f;
    float m_AngularMin = 0.0f, m_AngularMax = 0.0f;
    float m_LifeMin = 0.0f, m_LifeMax = 0.0f;
    FloatColor m_StartColor, m_MidColor, m_EndColor;
    int m_EmissionRate = 0;
    Vector m_SizeMin, m_SizeMax;
    float m_AngleMin = 0.0f, m_AngleMax = 0.0f;
    int m_Living = 0;
    int m_ZoneType = ZONE_POINT;
    float m_RadiusMin = 0.0f, m_RadiusMax = 0.0f;
    float m_HalfWidth = 0.0f, m_HalfHeight = 0.0f;
    std::vector<Vector> m_Points;
    std::size_t m_NextPoint = 0;
    std::vector<std::vector<uint8_t>> m_Mask;
    float m_MaskWidth = 0.0f, m_MaskHeight = 0.0f;
    struct MaskPoint
    {
        uint16_t x, y;
    };
    std::vector<MaskPoint> m_MaskPoints; // the set points of the mask, found once
    CTextureResource* m_Texture = nullptr;
};
} // namespace QOR
