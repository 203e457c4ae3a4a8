/*
 * Builds a tree of moving parts from XML and plays it by interpolating between keyframes. Update
 * collects engine time and advances the clock of the loaded clip in fixed steps; Pose turns that
 * clock into a fraction of the duration, and SetTime hands the fraction down to every part.
 * LoadAnimation sets m_Loaded only on the clip it is called on, so the parts never run clocks of
 * their own and simply follow it. A fresh load is stopped until Play or the XML start flag sets it
 * going.
 */
#include "QOR/gui/CClip.h"

#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/tween/Easing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace QOR
{
namespace
{
// Clip files are a few levels deep; a damaged one must not exhaust the stack
// through the recursive load, posing and teardown.
const int kMaxPartDepth = 64;

int ReadInt(pugi::xml_node node, const char* name)
{
    // A missing attribute reads as an empty string, which strtol turns into 0. The clamp matters
    // where long is wider than int.
    long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Alpha of a pose on the byte scale, truncated; out-of-range poses are held at the ends.
uint8_t AlphaByte(float alpha)
{
    // Written as a negated test so that NaN also ends up here; converting NaN to an integer is
    // undefined.
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 255.0f)
        return 255;
    return uint8_t(alpha);
}

ClipKeyframe ReadKeyframe(pugi::xml_node node, const Vector& center)
{
    ClipKeyframe key;
    key.center = center;
    key.position = Vector(ReadXmlNumber(node, "x", 0.0f), ReadXmlNumber(node, "y", 0.0f), 0.0f);
    key.scale = Vector(ReadXmlNumber(node, "scaleX", 1.0f), ReadXmlNumber(node, "scaleY", 1.0f), 0.0f);
    // The file holds radians and the pose holds degrees: 1.5707963 becomes 90.
    key.angle = ReadXmlNumber(node, "angle", 0.0f) * 180.0f / 3.1415927f;
    // A keyframe that gives no alpha is fully visible.
    key.alpha = ReadXmlNumber(node, "alpha", 1.0f) * 255.0f;
    key.time = ReadXmlNumber(node, "time", 0.0f);
    return key;
}
} // namespace

CClip::CClip(const std::string& name) : CBaseObject(name) {}

CClip::~CClip() = default;

float CClip::GetSpeed()
{
    return m_Speed;
}

void CClip::SetSpeed(float speed)
{
    m_Speed = speed;
}

void CClip::SetEndCallback(EndCallback callback, void* userData)
{
    m_EndCallback = callback;
    m_EndUserData = userData;
    m_EndCallbackSet = callback != nullptr;
}

void CClip::LoadAnimation(const std::string& path, const std::string& name)
{
    GuiServices services = GetGuiServices();
    if (!services.resources)
        return;
    std::string real = services.resourceMap ? services.resourceMap->GetRealPath(path) : path;
    IResource* resource = services.resources->GetResource(real);
    CXMLResource* xml = dynamic_cast<CXMLResource*>(resource);
    // A missing or unreadable file has been reported by the cache already.
    if (xml && xml->GetRoot() && !LoadAnimation(xml->GetRoot(), name))
        LogInfo("Animation not found! %s - %s", path.c_str(), name.c_str());
    // The counted reference is given back on every outcome, including a resource that is not XML.
    if (resource)
        resource->Release();
}

bool CClip::LoadAnimation(pugi::xml_node root, const std::string& name)
{
    pugi::xml_node animation;
    for (pugi::xml_node child : root.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (name.empty() || name == child.attribute("id").value())
        {
            animation = child;
            break;
        }
    }
    if (!animation)
        return false;

    // Nothing is dropped before this point, so a failed search above leaves the present animation
    // intact.
    RemoveParts();
    m_Keyframes.clear();
    m_Loaded = true;
    m_Time = 0.0f;
    m_Step = 1.0f / 30.0f;
    m_Accumulator = 0.0f;
    m_Stopped = true;
    m_PingPongForward = true;
    m_Duration = ReadXmlNumber(animation, "time", 0.0f);
    // Loading resets the play mode as well, so a caller that wants another mode must set it after
    // the load.
    m_AnimType = ANIM_FORWARD_LOOP;
    for (pugi::xml_node child : animation.children())
        if (child.type() == pugi::node_element)
            LoadMovingPart(child, this, 1);
    Pose();
    return true;
}

void CClip::RemoveParts()
{
    for (CClip* part : m_Parts)
    {
        // Inside one of our own walks a part may be the caller: let the walk end first.
        if (IsIterating())
            part->Destroy();
        else
        {
            // Taken out of the child list before the delete, so that the list keeps no pointer to
            // freed memory.
            RemoveChild(part);
            delete part;
        }
    }
    // m_Parts is a second list of pointers beside the child list, so it has to be emptied along
    // with it.
    m_Parts.clear();
}

void CClip::LoadMovingPart(pugi::xml_node element, CClip* parent, int depth)
{
    if (depth > kMaxPartDepth)
    {
        LogInfo("Clip is nested too deeply! %s", element.attribute("name").value());
        return;
    }
    CClip* part = new CClip("Clip");
    part->SetName(element.attribute("name").value());
    // The pivot is given once on the part and copied into each of its keyframes.
    Vector center(ReadXmlNumber(element, "centerX", 0.0f), ReadXmlNumber(element, "centerY", 0.0f), 0.0f);

    CGraphicsObject* image = new CGraphicsObject("image");
    std::string texture = element.attribute("texture").value();
    std::replace(texture.begin(), texture.end(), '\\', '/');
    image->SetTexture(texture);
    part->AddChild(image);
    part->m_Image = image;

    parent->AddChild(part);
    parent->m_Parts.push_back(part);
    part->SetLayer(ReadInt(element, "order"));

    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // Any element not named "movingPart" is read as a keyframe. Keyframes stay in file order,
        // and SetTime expects that order to be ascending in time.
        if (std::string(child.name()) == "movingPart")
            LoadMovingPart(child, part, depth + 1);
        else
            part->m_Keyframes.push_back(ReadKeyframe(child, center));
    }
}

void CClip::SetTime(float t)
{
    if (!m_Keyframes.empty())
    {
        // q becomes the last key before t and r the first key at or after it. With keys at 0, 0.5
        // and 1, t = 0.75 gives the keys at 0.5 and 1.
        const ClipKeyframe* q = nullptr;
        const ClipKeyframe* r = nullptr;
        for (const ClipKeyframe& key : m_Keyframes)
        {
            if (key.time < t)
                q = &key;
            if (!r && key.time >= t)
                r = &key;
        }
        // At or before the first key no q is found, and past the last key no r is. Both pointers
        // then name the same end key, whose pose is held unchanged.
        if (!q)
            q = &m_Keyframes.front();
        if (!r)
            r = &m_Keyframes.back();

        ClipKeyframe pose = *q;
        // Two different keys mean q->time < t <= r->time, so d is above zero. Keys at 0.2 and 0.6
        // with x = 10 and 30 give, at t = 0.3, u = 0.1, d = 0.4 and x = 15.
        if (q != r)
        {
            float d = r->time - q->time;
            float u = t - q->time;
            pose.position = Vector(EaseLinear(u, q->position.x, r->position.x - q->position.x, d),
                                   EaseLinear(u, q->position.y, r->position.y - q->position.y, d), 0.0f);
            pose.scale = Vector(EaseLinear(u, q->scale.x, r->scale.x - q->scale.x, d),
                                EaseLinear(u, q->scale.y, r->scale.y - q->scale.y, d), 0.0f);
            pose.angle = EaseLinear(u, q->angle, r->angle - q->angle, d);
            pose.alpha = EaseLinear(u, q->alpha, r->alpha - q->alpha, d);
        }
        SetPosition(pose.position);
        SetScale(pose.scale);
        // The pivot goes on the image rather than on this node, and is not interpolated because
        // all keys of a part share it.
        if (m_Image)
            m_Image->SetHotSpot(HS_CUSTOM, q->center);
        SetRotation(pose.angle);
        Color color = m_Color;
        color.a = AlphaByte(pose.alpha);
        SetColor(color, true);
    }
    // Done even when this node has no keyframes: the clip that was loaded has none itself and only
    // passes t on.
    for (CClip* part : m_Parts)
        part->SetTime(t);
}

void CClip::Pose()
{
    // Turns seconds into the fraction that keyframe times use: 0.5 s of a 2 s animation is 0.25. A
    // zero duration poses at the start instead of dividing by zero.
    SetTime(m_Duration > 0.0f ? m_Time / m_Duration : 0.0f);
    // The parts took their own alphas; the effective colour (what the parent
    // gave) flows down over them again. Taking it as the own colour instead
    // would multiply the parent's alpha in once more on every step.
    SetColor(m_Color, false);
}

void CClip::Play(bool restart)
{
    // Without restart the clip goes on from the m_Time it was stopped at.
    m_Stopped = false;
    if (restart)
    {
        bool backward = m_AnimType == ANIM_BACKWARD_ONCE || m_AnimType == ANIM_BACKWARD_LOOP;
        m_Time = backward ? m_Duration : 0.0f;
        Pose();
    }
}

void CClip::Stop()
{
    m_Stopped = true;
    // A forward one-shot rests on its last pose; a forward loop or a ping-pong goes back to its
    // first.
    m_Time = (m_AnimType == ANIM_FORWARD_ONCE || m_AnimType == ANIM_BACKWARD_LOOP) ? m_Duration : 0.0f;
    // Posed first, so a callback that plays the clip again is not undone.
    Pose();
    if (m_EndCallbackSet && m_EndCallback)
        m_EndCallback(m_EndUserData);
}

int CClip::Update()
{
    CBaseObject::Update();
    if (!m_Loaded || m_Stopped)
        return WALK_NOT_HANDLED;
    m_Accumulator += m_Speed * float(GetEngineTimeStep());
    // An infinite sum would never shrink below m_Step and the loop would not end; a NaN would stay
    // in the accumulator and freeze the clip for good.
    if (!std::isfinite(m_Accumulator))
        m_Accumulator = 0.0f;
    // The remainder is carried to the next frame, so playback speed does not depend on frame rate.
    // At speed 1 a frame of 0.08 s runs two steps of 1/30 s and keeps about 0.013 s.
    while (m_Accumulator > m_Step)
    {
        m_Accumulator -= m_Step;
        switch (m_AnimType)
        {
        case ANIM_FORWARD_ONCE:
        case ANIM_FORWARD_LOOP:
            m_Time += m_Step;
            if (m_Time >= m_Duration)
            {
                // A loop restarts at exactly 0; the time by which it overshot the end is dropped.
                if (m_AnimType == ANIM_FORWARD_LOOP)
                    m_Time = 0.0f;
                else
                {
                    // Once stopped the remaining steps of this frame are dropped,
                    // so the end is reached (and reported) once.
                    Stop();
                    return WALK_NOT_HANDLED;
                }
            }
            break;
        // The time is held at each end and the direction flips. This mode never calls Stop, so it
        // does not fire the end callback by itself.
        case ANIM_PING_PONG:
            if (m_PingPongForward)
            {
                m_Time += m_Step;
                if (m_Time >= m_Duration)
                {
                    m_Time = m_Duration;
                    m_PingPongForward = false;
                }
            }
            else
            {
                m_Time -= m_Step;
                if (m_Time < 0.0f)
                {
                    m_Time = 0.0f;
                    m_PingPongForward = true;
                }
            }
            break;
        default:
            break;
        }
        Pose();
    }
    return WALK_NOT_HANDLED;
}

int CClip::Draw()
{
    CBaseObject::Draw();
    return WALK_NOT_HANDLED;
}

void CClip::LoadXmlAttributes(pugi::xml_node node)
{
    // The load has to come first, because it resets the play mode and the stopped flag that are
    // set below.
    LoadAnimation(std::string(node.attribute("path").value()),
                  std::string(node.attribute("animation").value()));
    int type = ANIM_FORWARD_ONCE;
    ParseAnimType(node.attribute("animType").value(), type);
    m_AnimType = type;
    // The load has already posed the clip at time 0, so clearing the flag is enough to start it.
    if (node.attribute("playFromStart").as_bool(false))
        m_Stopped = false;
}
} // namespace QOR
