/*
 * Plays a flip-book by swapping numbered image files on one child sprite. Init turns a type name
 * into a number for SetupFrames, which fixes the frame range from m_StartFrame up to, but not
 * including, m_EndFrame and shows the first frame. After Play, Update adds scaled engine time to
 * m_Elapsed and calls Step for each interval used up. Step picks the next frame, starts the action
 * registered for it and has ShowFrame load the image. Paused and finished are separate flags, and
 * either one stops the stepping.
 */
#include "QOR/gui/CAnimatedObject.h"

#include "QOR/actions/CBaseAction.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace QOR
{
namespace
{
// A missing or non-numeric attribute reads as 0, because strtol finds no digits. The limits matter
// where long is wider than int: "3000000000" gives INT_MAX instead of a wrapped negative number.
int ReadInt(pugi::xml_node node, const char* name)
{
    long value = std::strtol(node.attribute(name).value(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

bool IsBackward(int type)
{
    return type == ANIM_BACKWARD_ONCE || type == ANIM_BACKWARD_LOOP;
}
} // namespace

CAnimatedObject::CAnimatedObject(const std::string& name) : CBaseObject(name)
{
    m_Sprite = new CGraphicsObject(name);
    AddChild(m_Sprite);
}

CAnimatedObject::~CAnimatedObject() = default;

void CAnimatedObject::DispatchEvent(Event event, CBaseObject* sender)
{
    PassEventToParent(event, sender);
}

bool CAnimatedObject::IsContains(const Vector& point)
{
    return m_Sprite->IsContains(point);
}

float CAnimatedObject::GetSpeed()
{
    return m_Speed;
}

void CAnimatedObject::SetSpeed(float speed)
{
    m_Speed = speed;
}

std::string CAnimatedObject::GetFrameFile(int frame) const
{
    return m_BasePath + "/" + std::to_string(frame) + m_Extension;
}

void CAnimatedObject::Init(const std::string& texturePath, int frameCount, float interval,
                           const std::string& typeName, int startFrame)
{
    // ParseAnimType leaves type untouched for an unknown name, so starting from m_Type is what
    // keeps the current type.
    int type = m_Type;
    ParseAnimType(typeName, type);
    SetupFrames(interval, frameCount, type, startFrame, texturePath);
}

void CAnimatedObject::SetupFrames(float interval, int frameCount, int type, int startFrame,
                                  const std::string& texturePath)
{
    std::string::size_type dot = texturePath.rfind('.');
    if (dot == std::string::npos)
    {
        m_BasePath = texturePath;
        m_Extension.clear();
    }
    else
    {
        m_BasePath = texturePath.substr(0, dot);
        m_Extension = texturePath.substr(dot);
    }
    m_Interval = interval;
    m_StartFrame = startFrame;
    m_Type = type;
    // Added in 64 bits so that a large start plus a count cannot overflow int. Start 3 with 4
    // frames gives the end 7, so frames 3 to 6 are shown.
    long long end = (long long)startFrame + frameCount;
    m_EndFrame = int(end > INT_MAX ? INT_MAX : end < INT_MIN ? INT_MIN : end);
    m_Elapsed = 0.0f;
    // Needs m_Type, m_StartFrame and m_EndFrame from the lines above, since LastFrame reads
    // m_EndFrame.
    m_CurrentFrame = IsBackward(m_Type) ? LastFrame() : m_StartFrame;
    // Stepping by a non-positive interval would never leave the update.
    if (!(m_Interval > 0.0f))
        LogInfo("Animation interval is not above 0, it will not advance! %s", m_Name.c_str());
    ShowFrame();
}

// Resumes at the current frame without rewinding. To replay a finished play-once animation call
// Stop first; from its final frame the next step would only finish it again.
void CAnimatedObject::Play()
{
    m_Paused = false;
    m_Finished = false;
}

void CAnimatedObject::Pause()
{
    m_Paused = true;
}

void CAnimatedObject::Stop()
{
    m_Paused = true;
    m_CurrentFrame = IsBackward(m_Type) ? LastFrame() : m_StartFrame;
    ShowFrame();
}

void CAnimatedObject::SetCallback(int frame, CBaseAction* action)
{
    if (action)
        m_FrameActions[frame] = action;
    else
        m_FrameActions.erase(frame);
}

void CAnimatedObject::ShowFrame()
{
    m_Sprite->SetTexture(GetFrameFile(m_CurrentFrame));
    // SetSize recomputes the hot-spot offset, the transform and the layout.
    SetSize(m_Sprite->GetSize());
}

int CAnimatedObject::LastFrame() const
{
    // The frame numbers may sit at the int limits ("start_frame" comes from layouts).
    return m_EndFrame > INT_MIN ? m_EndFrame - 1 : INT_MIN;
}

void CAnimatedObject::Step()
{
    int before = m_CurrentFrame;
    // One step in 64 bits: a frame at either int limit steps past it here and
    // is put back in range below.
    const int64_t last = int64_t(m_EndFrame) - 1;
    int64_t frame = m_CurrentFrame;
    switch (m_Type)
    {
    case ANIM_FORWARD_ONCE:
        if (++frame > last)
        {
            frame = last;
            m_Finished = true;
        }
        break;
    case ANIM_BACKWARD_ONCE:
        if (--frame < m_StartFrame)
        {
            frame = m_StartFrame;
            m_Finished = true;
        }
        break;
    case ANIM_FORWARD_LOOP:
        if (++frame > last)
            frame = m_StartFrame;
        break;
    case ANIM_BACKWARD_LOOP:
        if (--frame < m_StartFrame)
            frame = last;
        break;
    case ANIM_PING_PONG:
        // With frames 0 to 2 the order is 0, 1, 2, 2, 1, 0, 0, 1: the step that runs past an end
        // only turns the direction, so the end frame is held for a second interval.
        if (m_PingPongForward)
        {
            if (++frame > last)
            {
                frame = last;
                m_PingPongForward = false;
            }
        }
        else if (--frame < m_StartFrame)
        {
            frame = m_StartFrame;
            m_PingPongForward = true;
        }
        break;
    default:
        break;
    }
    m_CurrentFrame = int(std::clamp<int64_t>(frame, INT_MIN, INT_MAX));
    // A step that stays on its frame (an end of a ping-pong or of a play-once
    // animation) has not reached it again.
    if (m_CurrentFrame != before)
    {
        // The action starts before ShowFrame changes the image. ShowFrame reads m_CurrentFrame
        // afterwards, so if the action calls Stop, the rewound frame is the one shown.
        auto action = m_FrameActions.find(m_CurrentFrame);
        if (action != m_FrameActions.end())
            action->second->Start();
    }
    ShowFrame();
}

int CAnimatedObject::Update()
{
    // The base result is dropped and WALK_NOT_HANDLED returned on every path, so the parent's walk
    // goes on to the siblings. Visibility is not tested here: an animation that is itself hidden
    // keeps advancing.
    CBaseObject::Update();
    if (m_Finished || m_Paused)
        return WALK_NOT_HANDLED;
    if (!(m_Interval > 0.0f) || m_EndFrame <= m_StartFrame)
        return WALK_NOT_HANDLED;
    m_Elapsed += m_Speed * float(GetEngineTimeStep());
    // An endless speed would keep the loop below from ever running down.
    if (!std::isfinite(m_Elapsed))
        m_Elapsed = 0.0f;
    // With an interval of 0.1 and 0.25 elapsed, two steps run and 0.05 is carried over to the next
    // update.
    while (m_Elapsed > m_Interval)
    {
        m_Elapsed -= m_Interval;
        Step();
    }
    return WALK_NOT_HANDLED;
}

void CAnimatedObject::LoadXmlAttributes(pugi::xml_node node)
{
    m_Sprite->SetName(m_Name);
    // A layout without a known type plays once forward.
    std::string typeName = node.attribute("animType").value();
    int type = ANIM_FORWARD_ONCE;
    // The name itself must be replaced, because Init parses it again and would keep m_Type for an
    // unknown one.
    if (!ParseAnimType(typeName, type))
        typeName = "forwardOnce";
    int frameCount = ReadInt(node, "frames");
    Init(node.attribute("texture").value(), frameCount, ReadXmlNumber(node, "interval", 0.0f), typeName,
         ReadInt(node, "start_frame"));
    if (node.attribute("play_from_start").as_bool(false))
    {
        // One frame (or none) leaves nothing to draw from.
        if (node.attribute("randomStartFrame").as_bool(false) && frameCount > 1)
            m_CurrentFrame = int((long long)m_StartFrame + std::rand() % (frameCount - 1));
        Play();
    }
}
} // namespace QOR
