#pragma once
#include "QOR/actions/CBaseAction.h"

namespace QOR
{
class CVideoObject;

// Restarts a video object. With wait set it holds back the actions behind it
// until the video ends (or twice its duration); without, not at all. The
// video object must outlive the action.
class CPlayVideoAction : public CBaseAction
{
public:
    CPlayVideoAction(CVideoObject* video, bool wait);
    void Start() override;
    // The video's end releases the actions behind this one.
    void Finish() override { SetBlockPassed(); }
    CVideoObject* GetVideo() const { return m_Video; }
    bool IsWaiting() const { return m_Wait; }

private:
    CVideoObject* m_Video;
    bool m_Wait;
};
} // namespace QOR
