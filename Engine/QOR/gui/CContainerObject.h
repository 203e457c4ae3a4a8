#pragma once
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
// A plain group node ("container"). Unless it is clickable itself, it hands
// its children's events on to its own parent with their original sender.
class CContainerObject : public CBaseObject
{
public:
    explicit CContainerObject(const std::string& name) : CBaseObject(name) {}

    void DispatchEvent(Event event, CBaseObject* sender) override;
};
} // namespace QOR
