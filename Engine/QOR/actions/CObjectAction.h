#pragma once
#include "QOR/actions/CBaseAction.h"
#include "QOR/core/Vector.h"
#include "QOR/gui/WatchedObject.h"

namespace QOR
{
// What the timed object actions share: the object, the duration and the
// action's own time, capped at the duration. An object deleted before the
// action is done leaves it acting on nothing.
class CObjectAction : public CBaseAction
{
public:
    CObjectAction() = default;
    // A negative block time means the duration.
    CObjectAction(CBaseObject* object, float time, float blockTime);

    bool IsFinished() override { return m_OwnTime >= m_Duration; }
    CBaseObject* GetObject() const { return m_Object; }
    float GetDuration() const { return m_Duration; }

protected:
    // Reads "object_id", "time" and "block_time"; false when the object is missing.
    bool LoadCommon(pugi::xml_node node);
    // Own time += the engine's time step, at most the duration.
    void StepOwnTime();
    // Alpha changes keep the effective red, green and blue.
    void SetAlpha(float alpha);
    float GetAlpha() const;

    WatchedObject<CBaseObject> m_Object;
    float m_Duration = 0.0f;
    float m_OwnTime = 0.0f;
};
} // namespace QOR
