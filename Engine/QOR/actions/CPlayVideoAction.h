#pragma once
#include "QOR/actions/CBaseAction.h"
#include "QOR/gui/WatchedObject.h"
#include "QOR/video/CVideoObject.h"

namespace QOR
{
// Restarts a video object. With wait set it holds back the actions behind it
// until the video ends (or twice its duration); without, not at all. A
// waiting action that goes first takes itself out of the video's end
// callback; a video deleted first leaves the action playing nothing.
class CPlayVideoAction : public CBaseAction
{
public:
    CPlayVideoAction(CVideoObject* video, bool wait);
    ~CPlayVideoAction() override;
    void Start() override;
    // The video's end releases the actions behind this one.
    void Finish() override { SetBlockPassed(); }
    CVideoObject* GetVideo() const { return m_Video; }
    bool IsWaiting() const { return m_Wait; }

private:
    static void OnVideoEnded(void* action);

    WatchedObject<CVideoObject> m_Video;
    bool m_Wait;
};
} // namespace QOR
