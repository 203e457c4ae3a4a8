/*
 * Advances tweens by a time step and writes the eased values into screen objects or floats. The
 * Add methods fill a record and hand it to Append; Update counts down its delay, has
 * ResolveTargets fix the start values when the delay ends, and lets Apply evaluate the channels
 * that are switched on. m_Updating decides how removal works: during the loop records are only
 * marked, so indexes stay valid, and they are erased afterwards. Finished tweens with a callback
 * are copied to m_Finished and called once the loop and the erasing are done.
 */
#include "QOR/tween/CTweenManager.h"

#include "QOR/core/ColorConvert.h"
#include "QOR/gui/CBaseObject.h"

#include <algorithm>
#include <limits>

namespace QOR
{
namespace
{
// Fills the parts the Add methods have in common. The caller still has to set the target, the
// ranges and the channel flags; a channel left off is skipped by both ResolveTargets and Apply.
CTweenManager::TweenRecord NewRecord(int kind, float duration, float delay, TweenCallback callback,
                                     int easeType, void* userData)
{
    CTweenManager::TweenRecord record;
    record.kind = kind;
    record.easing = GetEaseFunction(easeType);
    record.callback = callback;
    record.duration = duration;
    record.delay = delay;
    record.userData = userData;
    return record;
}

// While the delay runs the change holds the absolute target.
void SetRange(CTweenManager::Range& range, float start, float target, float delay)
{
    range.start = start;
    range.change = delay > 0.0f ? target : target - start;
}
} // namespace

int CTweenManager::Append(TweenRecord record)
{
    // Ids come from a counter, never from rand(): two live tweens never share
    // one, and making a tween leaves a seeded random sequence alone. 0 and -1
    // are never given, so callers may keep either for "no tween".
    record.id = m_NextId;
    // Overflowing a signed int is undefined, so the counter goes from the largest int back to 1 by
    // hand, which also skips 0 and the negative numbers.
    m_NextId = m_NextId == std::numeric_limits<int>::max() ? 1 : m_NextId + 1;
    record.elapsed = 0.0f;
    m_Running.push_back(record);
    return record.id;
}

// Without a delay the start is the position at this moment; with one it is read again when the
// delay ends. A null object is accepted: Apply then writes nothing, but the tween still runs its
// time and its callback still fires.
int CTweenManager::AddMoveTween(CBaseObject* object, float x, float y, float duration, float delay,
                                TweenCallback callback, int easeType, void* userData)
{
    TweenRecord record = NewRecord(KIND_OBJECT, duration, delay, callback, easeType, userData);
    record.object = object;
    Vector position = object ? object->GetPosition() : Vector();
    SetRange(record.posX, position.x, x, delay);
    SetRange(record.posY, position.y, y, delay);
    record.channels[CH_POS_X] = record.channels[CH_POS_Y] = true;
    return Append(record);
}

int CTweenManager::AddAlphaTween(CBaseObject* object, float alpha, float duration, float delay,
                                 TweenCallback callback, int easeType, void* userData)
{
    TweenRecord record = NewRecord(KIND_OBJECT, duration, delay, callback, easeType, userData);
    record.object = object;
    // Alpha is on the 0 to 255 scale of the color byte, not 0 to 1.
    SetRange(record.alpha, object ? float(object->GetColor().a) : 0.0f, alpha, delay);
    record.channels[CH_ALPHA] = true;
    return Append(record);
}

int CTweenManager::AddScaleTween(CBaseObject* object, float sx, float sy, float duration, float delay,
                                 TweenCallback callback, int easeType, void* userData)
{
    TweenRecord record = NewRecord(KIND_OBJECT, duration, delay, callback, easeType, userData);
    record.object = object;
    Vector scale = object ? object->GetScale() : Vector(1.0f, 1.0f, 1.0f);
    SetRange(record.scaleX, scale.x, sx, delay);
    SetRange(record.scaleY, scale.y, sy, delay);
    record.channels[CH_SCALE_X] = record.channels[CH_SCALE_Y] = true;
    return Append(record);
}

int CTweenManager::AddRotateTween(CBaseObject* object, float angleChange, float duration, float delay,
                                  TweenCallback callback, void* userData)
{
    TweenRecord record = NewRecord(KIND_OBJECT, duration, delay, callback, EASE_LINEAR, userData);
    record.object = object;
    record.angle.start = object ? object->GetRotation() : 0.0f;
    // The change is a difference from the outset, so SetRange is not used, and relativeAngle makes
    // ResolveTargets refresh only the start. With a change of 90 and an object at 30 when the
    // delay ends, the turn goes from 30 to 120.
    record.angle.change = angleChange;
    record.relativeAngle = true;
    record.channels[CH_ANGLE] = true;
    return Append(record);
}

int CTweenManager::AddValueTween(float* value, float target, float duration, float delay)
{
    TweenRecord record = NewRecord(KIND_VALUE, duration, delay, nullptr, EASE_LINEAR, nullptr);
    record.value = value;
    SetRange(record.val, value ? *value : 0.0f, target, delay);
    record.channels[CH_VALUE] = true;
    return Append(record);
}

void CTweenManager::RemoveTween(int* id)
{
    if (!id)
        return;
    for (std::size_t i = 0; i < m_Running.size(); ++i)
    {
        if (m_Running[i].removed || m_Running[i].id != *id)
            continue;
        // Erasing during the loop would shift later records under Update's index. Only m_Running
        // is searched, so a callback already waiting in m_Finished is not called off by id.
        if (m_Updating)
            m_Running[i].removed = true;
        else
            m_Running.erase(m_Running.begin() + std::ptrdiff_t(i));
        break;
    }
    *id = -1;
}

void CTweenManager::RemoveTweensOf(const CBaseObject* object)
{
    if (!object)
        return;
    // The pointer is compared but not followed, so an object may call this while it is being
    // destroyed. Value tweens do not match.
    auto targets = [object](const TweenRecord& r) { return r.kind == KIND_OBJECT && r.object == object; };
    if (m_Updating)
    {
        for (TweenRecord& record : m_Running)
            if (targets(record))
                record.removed = true;
    }
    else
        m_Running.erase(std::remove_if(m_Running.begin(), m_Running.end(), targets), m_Running.end());
    // Marked rather than erased, because a callback may call this while Update walks m_Finished by
    // index.
    for (TweenRecord& record : m_Finished)
        if (targets(record))
            record.removed = true;
}

// m_Finished is left alone: when a callback calls this, the callbacks waiting behind it still run.
void CTweenManager::Clear()
{
    if (m_Updating)
    {
        for (TweenRecord& record : m_Running)
            record.removed = true;
        return;
    }
    m_Running.clear();
}

std::size_t CTweenManager::GetRunningCount() const
{
    // Records marked during the loop are still in the vector, so this count can be lower than
    // GetRunning().size().
    return std::size_t(
        std::count_if(m_Running.begin(), m_Running.end(), [](const TweenRecord& r) { return !r.removed; }));
}

// Turns the absolute targets stored by SetRange into differences: a target of 100 with the object
// now at 40 becomes start 40, change 60. It must run once per tween, since a second pass would
// subtract the current value again.
void CTweenManager::ResolveTargets(TweenRecord& r)
{
    auto resolve = [](Range& range, float current)
    {
        range.change = range.change - current;
        range.start = current;
    };
    if (r.kind == KIND_VALUE)
    {
        if (r.channels[CH_VALUE])
            resolve(r.val, r.value ? *r.value : 0.0f);
        return;
    }
    CBaseObject* o = r.object;
    Vector position = o ? o->GetPosition() : Vector();
    Vector scale = o ? o->GetScale() : Vector();
    Vector hotSpot = o ? o->GetTransform().hotSpot : Vector();
    if (r.channels[CH_POS_X])
        resolve(r.posX, position.x);
    if (r.channels[CH_POS_Y])
        resolve(r.posY, position.y);
    if (r.channels[CH_SCALE_X])
        resolve(r.scaleX, scale.x);
    if (r.channels[CH_SCALE_Y])
        resolve(r.scaleY, scale.y);
    if (r.channels[CH_HOTSPOT_X])
        resolve(r.hotSpotX, hotSpot.x);
    if (r.channels[CH_HOTSPOT_Y])
        resolve(r.hotSpotY, hotSpot.y);
    if (r.channels[CH_ANGLE])
    {
        float current = o ? o->GetRotation() : 0.0f;
        if (r.relativeAngle)
            r.angle.start = current;
        else
            resolve(r.angle, current);
    }
    if (r.channels[CH_ALPHA])
        resolve(r.alpha, o ? float(o->GetColor().a) : 0.0f);
}

// Applies the record's channels at the given time. A zero duration applies the
// end values (the curves would divide by it). The object may add or remove
// tweens from its notices, so the record is copied first.
void CTweenManager::Apply(TweenRecord& recordRef, float time)
{
    TweenRecord r = recordRef;
    auto eval = [&r, time](const Range& range)
    {
        // The end is exact (a truncated alpha of 254.99998 would stay 254).
        if (!(r.duration > 0.0f) || time >= r.duration)
            return range.start + range.change;
        return r.easing(time, range.start, range.change, r.duration);
    };
    if (r.kind == KIND_VALUE)
    {
        if (r.channels[CH_VALUE] && r.value)
            *r.value = eval(r.val);
        return;
    }
    CBaseObject* o = r.object;
    if (!o)
        return;
    // Each axis rereads the position and replaces only its own component, so a tween with one of
    // the two channels leaves the other axis as it is. Scale and hot spot work the same way.
    if (r.channels[CH_POS_X])
    {
        Vector p = o->GetPosition();
        o->SetPosition(Vector(eval(r.posX), p.y, 0.0f));
    }
    if (r.channels[CH_POS_Y])
    {
        Vector p = o->GetPosition();
        o->SetPosition(Vector(p.x, eval(r.posY), 0.0f));
    }
    if (r.channels[CH_SCALE_X])
    {
        Vector s = o->GetScale();
        o->SetScale(Vector(eval(r.scaleX), s.y, 0.0f));
    }
    if (r.channels[CH_SCALE_Y])
    {
        Vector s = o->GetScale();
        o->SetScale(Vector(s.x, eval(r.scaleY), 0.0f));
    }
    if (r.channels[CH_HOTSPOT_X])
    {
        Vector h = o->GetTransform().hotSpot;
        o->SetHotSpot(HS_CUSTOM, Vector(eval(r.hotSpotX), h.y));
    }
    if (r.channels[CH_HOTSPOT_Y])
    {
        Vector h = o->GetTransform().hotSpot;
        o->SetHotSpot(HS_CUSTOM, Vector(h.x, eval(r.hotSpotY)));
    }
    if (r.channels[CH_ANGLE])
        o->SetRotation(eval(r.angle));
    if (r.channels[CH_ALPHA])
    {
        // Elastic curves overshoot; clamp instead of wrapping the byte.
        float v = std::clamp(eval(r.alpha), 0.0f, 255.0f);
        // The color is read afresh so that only alpha changes and the object keeps its present
        // red, green and blue.
        Color color = o->GetColor();
        color.a = uint8_t(FloatToIntSafe(v));
        o->SetColor(color, true);
    }
}

void CTweenManager::Update(float dt)
{
    m_Finished.clear();
    m_Updating = true;
    const std::size_t count = m_Running.size(); // tweens added meanwhile start next turn
    for (std::size_t i = 0; i < count && i < m_Running.size(); ++i)
    {
        if (m_Running[i].removed)
            continue;
        if (m_Running[i].delay > 0.0f)
        {
            // The turn that uses up the delay goes straight on to animate with the full dt: a
            // delay of 0.1 and a dt of 0.25 leave elapsed at 0.25, not 0.15. The delay is then no
            // longer positive, so this branch is not entered again.
            m_Running[i].delay -= dt;
            if (m_Running[i].delay > 0.0f)
                continue;
            ResolveTargets(m_Running[i]);
        }
        TweenRecord& r = m_Running[i];
        // The ratio is taken before elapsed grows, so a tween finishes one turn after its end
        // values were first applied. With duration 1 and dt 0.5 the ratios are 0, 0.5 and 1: the
        // second turn applies the end, the third finishes. A zero duration gives 1 at once and
        // finishes on its first turn.
        float ratio = r.duration > 0.0f ? std::min(r.elapsed / r.duration, 1.0f) : 1.0f;
        r.elapsed += dt;
        float time = std::min(r.elapsed, r.duration);
        Apply(r, time);
        // A notice raised in Apply may have added a tween and reallocated m_Running, leaving r
        // dangling, so from here the record is reached by index again.
        if (ratio == 1.0f && !m_Running[i].removed)
        {
            if (m_Running[i].callback)
                m_Finished.push_back(m_Running[i]);
            m_Running[i].removed = true;
        }
    }
    // Reset before the callbacks run, so that removals they make erase directly; a mark set after
    // the erase below would linger until the next Update.
    m_Updating = false;
    m_Running.erase(
        std::remove_if(m_Running.begin(), m_Running.end(), [](const TweenRecord& r) { return r.removed; }),
        m_Running.end());

    // Callbacks may add, remove or clear tweens, and may destroy objects,
    // whose callbacks still waiting here are then skipped.
    for (std::size_t i = 0; i < m_Finished.size(); ++i)
    {
        if (m_Finished[i].removed)
            continue;
        TweenRecord record = m_Finished[i];
        if (record.callback)
            record.callback(record.userData);
    }
    m_Finished.clear();
}
} // namespace QOR
