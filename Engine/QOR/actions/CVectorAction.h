#pragma once
#include "QOR/actions/CObjectAction.h"

namespace QOR
{
// Linear change of an object's position or scale, to a target or by a delta.
// The move and scale actions are this with their channel and mode fixed.
class CVectorAction : public CObjectAction
{
public:
    enum Channel
    {
        CHANNEL_POSITION,
        CHANNEL_SCALE,
    };

    CVectorAction(Channel channel, bool relative) : m_Channel(channel), m_Relative(relative) {}
    CVectorAction(Channel channel, bool relative, CBaseObject* object, float time, const Vector& value,
                  float blockTime)
        : CObjectAction(object, time, blockTime), m_Value(value), m_Channel(channel), m_Relative(relative)
    {
    }

    // "x" and "y" (z 0) besides the common attributes.
    bool LoadFromXml(pugi::xml_node node) override;
    void Start() override;
    void Update() override;
    void Finish() override;

protected:
    Vector Current() const;
    void Set(const Vector& value);
    Vector End(const Vector& start) const;

    Vector m_Value; // the target, or the delta when relative
    Vector m_Start;
    Channel m_Channel;
    bool m_Relative;
};

class CMoveByAction : public CVectorAction
{
public:
    CMoveByAction() : CVectorAction(CHANNEL_POSITION, true) {}
    CMoveByAction(CBaseObject* object, float time, const Vector& delta, float blockTime)
        : CVectorAction(CHANNEL_POSITION, true, object, time, delta, blockTime)
    {
    }
};

class CMoveToAction : public CVectorAction
{
public:
    CMoveToAction() : CVectorAction(CHANNEL_POSITION, false) {}
    CMoveToAction(CBaseObject* object, float time, const Vector& target, float blockTime)
        : CVectorAction(CHANNEL_POSITION, false, object, time, target, blockTime)
    {
    }
};

class CScaleByAction : public CVectorAction
{
public:
    CScaleByAction() : CVectorAction(CHANNEL_SCALE, true) {}
    CScaleByAction(CBaseObject* object, float time, const Vector& delta, float blockTime)
        : CVectorAction(CHANNEL_SCALE, true, object, time, delta, blockTime)
    {
    }
};

class CScaleToAction : public CVectorAction
{
public:
    CScaleToAction() : CVectorAction(CHANNEL_SCALE, false) {}
    CScaleToAction(CBaseObject* object, float time, const Vector& target, float blockTime)
        : CVectorAction(CHANNEL_SCALE, false, object, time, target, blockTime)
    {
    }
};
} // namespace QOR
