/*
 * Restarts a video and, when waiting, has the video's end callback pass this action's block. The
 * callback is set in the constructor, before the action starts, and holds a bare pointer to it.
 */
#include "QOR/actions/CPlayVideoAction.h"

#include "QOR/video/CVideoObject.h"

namespace QOR
{
CPlayVideoAction::CPlayVideoAction(CVideoObject* video, bool wait) : m_Video(video), m_Wait(wait)
{
    if (m_Wait && m_Video)
    {
        m_BlockTime = 2.0f * m_Video->GetDuration();
        m_Video->SetEndCallback(this, &CPlayVideoAction::OnVideoEnded);
    }
}

CPlayVideoAction::~CPlayVideoAction()
{
    // The callback may belong to another action by now; only this action's own is removed.
    if (m_Wait && m_Video && m_Video->GetEndCallbackData() == this)
        m_Video->ClearEndCallback();
}

void CPlayVideoAction::Start()
{
    CBaseAction::Start();
    if (!m_Video)
        return;
    m_Video->Stop();
    m_Video->Play();
}

void CPlayVideoAction::OnVideoEnded(void* action)
{
    static_cast<CPlayVideoAction*>(action)->Finish();
}
} // namespace QOR
