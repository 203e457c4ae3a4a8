#pragma once
#include "QOR/tween/Easing.h"

#include <vector>

namespace QOR
{
class CBaseObject;

typedef void (*TweenCallback)(void* userData);

// Animates screen-object fields and plain floats over time.
//
// A tween's target must stay alive while the tween runs: a screen object
// drops its own tweens when it is deleted (RemoveTweensOf), and closing a
// scene drops them all. Callbacks run after the update loop, on the turn
// after a tween reached its end, so a callback may add or remove tweens.
// Tweens added or removed while the loop runs (by a notice of a changed
// object) are safe: new ones start on the next turn.
class CTweenManager
{
public:
    enum Kind
    {
        KIND_OBJECT = 2,
        KIND_VALUE = 3,
    };
    enum Channel
    {
        CH_POS_X,
        CH_POS_Y,
        CH_ANGLE,
        CH_ALPHA,
        CH_SCALE_X,
        CH_SCALE_Y,
        CH_HOTSPOT_X,
        CH_HOTSPOT_Y,
        CH_VALUE,
        CH_COUNT
    };

    struct Range
    {
        float start = 0.0f;
        float change = 0.0f;
    };

    struct TweenRecord
    {
        int kind = KIND_OBJECT;
        EaseFunction easing = EaseLinear;
        TweenCallback callback = nullptr;
        CBaseObject* object = nullptr;
        float* value = nullptr;
        int id = 0;
        float elapsed = 0.0f;
        float delay = 0.0f;
        float duration = 0.0f;
        Range posX, posY, hotSpotX, hotSpotY, angle, alpha, scaleX, scaleY, val;
        bool channels[CH_COUNT] = {};
        bool relativeAngle = false;
        void* userData = nullptr;
        bool removed = false; // taken out while the loop runs; dropped after it
    };

    // Each returns the new tween's id, unique among the manager's tweens.
    int AddMoveTween(CBaseObject* object, float x, float y, float duration, float delay = 0.0f,
                     TweenCallback callback = nullptr, int easeType = EASE_LINEAR, void* userData = nullptr);
    int AddAlphaTween(CBaseObject* object, float alpha, float duration, float delay = 0.0f,
                      TweenCallback callback = nullptr, int easeType = EASE_LINEAR, void* userData = nullptr);
    int AddScaleTween(CBaseObject* object, float sx, float sy, float duration, float delay = 0.0f,
                      TweenCallback callback = nullptr, int easeType = EASE_LINEAR, void* userData = nullptr);
    // angleChange in degrees, always linear.
    int AddRotateTween(CBaseObject* object, float angleChange, float duration, float delay = 0.0f,
                       TweenCallback callback = nullptr, void* userData = nullptr);
    // Always linear, no callback. The float must outlive the tween.
    int AddValueTween(float* value, float target, float duration, float delay = 0.0f);
    // Removes the first running tween with *id, without its callback; *id becomes -1 either way.
    void RemoveTween(int* id);
    // Drops every tween of the object, running or waiting for its callback.
    void RemoveTweensOf(const CBaseObject* object);
    // Drops every running tween without callbacks (a scene closes).
    void Clear();

    void Update(float dt);

    std::size_t GetRunningCount() const;
    const std::vector<TweenRecord>& GetRunning() const { return m_Running; }

private:
    int Append(TweenRecord record);
    static void ResolveTargets(TweenRecord& record);
    static void Apply(TweenRecord& record, float time);

    std::vector<TweenRecord> m_Running;
    std::vector<TweenRecord> m_Finished;
    bool m_Updating = false;
    int m_NextId = 1;
};
} // namespace QOR
