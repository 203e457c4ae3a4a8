#pragma once
#include "QOR/gui/AnimType.h"
#include "QOR/gui/CBaseObject.h"

#include <string>
#include <vector>

namespace QOR
{
class CGraphicsObject;

// One pose of a moving part.
struct ClipKeyframe
{
    Vector center; // the image's pivot
    Vector position;
    Vector scale{1.0f, 1.0f, 0.0f};
    float angle = 0.0f;   // degrees
    float alpha = 255.0f; // 0..255
    float time = 0.0f;    // a fraction of the animation's duration
};

// A cut-out keyframe animation ("clip"): a tree of moving parts, each a clip
// node with a sprite "image", posed between keyframes and stepped in fixed
// steps of 1/30 s. The parts are children of their node and owned through
// the tree. Keyframe times are fractions of the duration: every pose, from
// Update, Play and Stop alike, is taken at time / duration.
class CClip : public CBaseObject
{
public:
    typedef void (*EndCallback)(void* userData);

    explicit CClip(const std::string& name);
    ~CClip() override;

    int Update() override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    virtual float GetSpeed();
    virtual void SetSpeed(float speed);

    // Replaces the current animation with the element whose "id" is name (the
    // first one when name is empty) of the clip file at path, posed at its start
    // and stopped. A missing file or animation leaves the clip as it was.
    void LoadAnimation(const std::string& path, const std::string& name);
    // The same from a parsed clip file; false when it holds no such animation.
    bool LoadAnimation(pugi::xml_node root, const std::string& name);
    void Play(bool restart);
    // Calls the end callback when one is set.
    void Stop();
    void SetEndCallback(EndCallback callback, void* userData);
    // Poses this node and its parts at t (a fraction of the duration).
    void SetTime(float t);

    void SetAnimType(int type) { m_AnimType = type; }
    int GetAnimType() const { return m_AnimType; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsStopped() const { return m_Stopped; }
    float GetTime() const { return m_Time; }
    float GetDuration() const { return m_Duration; }
    const std::vector<CClip*>& GetParts() const { return m_Parts; }
    const std::vector<ClipKeyframe>& GetKeyframes() const { return m_Keyframes; }
    CGraphicsObject* GetImage() const { return m_Image; }

private:
    // depth 1 for a top-level part; parts past 64 levels are left out.
    void LoadMovingPart(pugi::xml_node element, CClip* parent, int depth);
    void RemoveParts();
    // Poses the tree at the current time and lets the colour flow down again.
    void Pose();

    std::vector<ClipKeyframe> m_Keyframes;
    std::vector<CClip*> m_Parts;
    float m_Speed = 1.0f;
    bool m_Loaded = false;
    bool m_Stopped = false;
    float m_Step = 1.0f / 30.0f;
    float m_Accumulator = 0.0f;
    CGraphicsObject* m_Image = nullptr;
    float m_Duration = 0.0f;
    float m_Time = 0.0f;
    bool m_PingPongForward = true;
    int m_AnimType = ANIM_FORWARD_ONCE;
    EndCallback m_EndCallback = nullptr;
    void* m_EndUserData = nullptr;
    bool m_EndCallbackSet = false;
};
} // namespace QOR
