/*
 * Relays events to the parent, or drops them when m_Clickable is set.
 */
#include "QOR/gui/CContainerObject.h"

namespace QOR
{
void CContainerObject::DispatchEvent(Event event, CBaseObject* sender)
{
    if (!m_Clickable)
        PassEventToParent(event, sender);
}
} // namespace QOR
