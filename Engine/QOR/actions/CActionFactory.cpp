/*
 * Fills a table that leads from action element names to creators, so that a name read from a file
 * can become a new action. The constructor registers the built-in names, and GetCreator only looks
 * one up.
 */
#include "QOR/actions/CActionFactory.h"

#include "QOR/actions/CEnableAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/actions/CSleepAction.h"

namespace QOR
{
CActionFactory::CActionFactory()
{
    RegisterAction<CHideAction>("hide");
    RegisterAction<CShowAction>("show");
    RegisterAction<CSleepAction>("sleep");
    RegisterAction<CDisableAction>("disable");
    RegisterAction<CEnableAction>("enable");
    // Kept for the files that name it; there is no sound action.
    RegisterAction<CEnableAction>("play_sound");
}

CActionFactory::~CActionFactory() = default;

__abstractActionCreator* CActionFactory::GetCreator(const std::string& name) const
{
    // The map keeps ownership of the creator, so the caller must not delete the pointer.
    auto it = m_Creators.find(name);
    return it == m_Creators.end() ? nullptr : it->second.get();
}
} // namespace QOR
