#pragma once
#include "QOR/core/CMesh.h"
#include "QOR/core/FloatColor.h"
#include "QOR/core/Transform.h"
#include "QOR/core/Vector.h"

namespace QOR
{
class CTextureResource;

// One pool entry of an emitter. Its transform's parent is the emitter's
// transform and the texture is the pool's: both belong to the emitter, which
// owns the particle and outlives it.
class CParticle
{
public:
    CParticle();
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    struct Birth
    {
        FloatColor start, mid, end;
        float angle = 0.0f; // radians
        float speed = 0.0f;
        float acceleration = 0.0f;
        float angularVelocity = 0.0f;
        float life = 0.0f;
        Vector sizes; // at birth (x), mid-life (y) and death (z)
        Vector position;
    };
    // Brings a dead particle to life and moves it one step of 0.033 s; false
    // (and nothing changed) when it is alive already. died tells whether that
    // first step ended its life.
    bool Init(const Birth& birth, bool& died);
    // One step of dt seconds; true when the particle died in it.
    bool Update(float dt);

    bool IsAlive() const { return m_Alive; }
    float GetAge() const { return m_Age; }
    float GetLife() const { return m_Life; }
    float GetSide() const { return m_Side; }
    float GetAngle() const { return m_Angle; }
    float GetSpeed() const { return m_Speed; }
    const FloatColor& GetColor() const { return m_Color; }
    Vector GetPosition() const { return m_Transform.position; }
    Vector GetDirection() const { return m_Direction; }
    Transform& GetTransform() { return m_Transform; }
    const CMesh& GetMesh() const { return m_Mesh; }
    void SetTexture(CTextureResource* texture) { m_Texture = texture; }
    CTextureResource* GetTexture() const { return m_Texture; }

private:
    void UpdateQuad();

    bool m_Alive = false;
    float m_Age = 0.0f;
    float m_Life = 0.0f;
    FloatColor m_Start, m_Mid, m_End;
    FloatColor m_Color;
    Vector m_Direction{1.0f, 0.0f, 0.0f};
    float m_SizeBirth = 8.0f;
    float m_SizeMid = 8.0f;
    float m_SizeDeath = 0.0f;
    float m_Side = 8.0f;
    float m_Angle = 0.0f;
    float m_Speed = 0.0f;
    float m_Acceleration = 0.0f;
    float m_AngularVelocity = 0.0f;
    Transform m_Transform;
    CTextureResource* m_Texture = nullptr;
    CMesh m_Mesh;
    UVRect m_UV;
};
} // namespace QOR
