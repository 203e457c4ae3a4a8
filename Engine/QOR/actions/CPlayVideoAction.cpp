#include "QOR/actions/CPlayVideoAction.h"

namespace QOR
{
CPlayVideoAction::CPlayVideoAction(CVideoObject* video, bool wait) : m_Video(video), m_Wait(wait) {}

void CPlayVideoAction::Start() { CBaseAction::Start(); }
} // namespace QOR
