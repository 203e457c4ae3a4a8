#pragma once
#include "QOR/gui/AnimType.h"
#include "QOR/gui/CBaseObject.h"

#include <map>
#include <string>

namespace QOR
{
class CBaseAction;
class CGraphicsObject;

// A flip-book ("animated"): numbered image files, one per frame, shown in
// turn by one sprite child. Frame files are <base path>/<number><extension>,
// where the texture path "images/anim/flag.png" gives base "images/anim/flag"
// and extension ".png". The sprite is an owned child; frame actions are not
// owned and must outlive the animation or be replaced first.
class CAnimatedObject : public CBaseObject
{
public:
    explicit CAnimatedObject(const std::string& name);
    ~CAnimatedObject() override;

    void DispatchEvent(Event event, CBaseObject* sender) override;
    bool IsContains(const Vector& point) override;
    int Update() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    virtual float GetSpeed();
    virtual void SetSpeed(float speed);

    // A type name that is none of the five keeps the current type.
    void Init(const std::string& texturePath, int frameCount, float interval, const std::string& typeName,
              int startFrame);
    // An interval of 0 or less (or no frames) holds the first frame shown,
    // with a diagnostic, instead of stepping.
    void SetupFrames(float interval, int frameCount, int type, int startFrame,
                     const std::string& texturePath);
    void Play();
    void Pause();
    // Back to the first frame of the direction (start, or the last frame for
    // the backward types); keeps finished, elapsed and the ping-pong direction.
    void Stop();
    // action->Start() runs each time a step arrives at frame; null clears it.
    void SetCallback(int frame, CBaseAction* action);

    int GetCurrentFrame() const { return m_CurrentFrame; }
    int GetStartFrame() const { return m_StartFrame; }
    int GetEndFrame() const { return m_EndFrame; }
    int GetType() const { return m_Type; }
    float GetInterval() const { return m_Interval; }
    bool IsPaused() const { return m_Paused; }
    bool IsFinished() const { return m_Finished; }
    CGraphicsObject* GetFrameSprite() const { return m_Sprite; }
    std::string GetFrameFile(int frame) const;

private:
    void Step();
    // The end frame less one, kept at INT_MIN when the end frame is there.
    int LastFrame() const;
    void ShowFrame();

    float m_Speed = 1.0f;
    CGraphicsObject* m_Sprite = nullptr;
    int m_CurrentFrame = 0;
    int m_EndFrame = 0;
    float m_Interval = 0.0f;
    float m_Elapsed = 0.0f;
    int m_StartFrame = 0;
    bool m_Paused = true;
    std::string m_BasePath;
    std::string m_Extension;
    int m_Type = ANIM_FORWARD_ONCE;
    bool m_Finished = true;
    bool m_PingPongForward = true;
    std::map<int, CBaseAction*> m_FrameActions;
};
} // namespace QOR
