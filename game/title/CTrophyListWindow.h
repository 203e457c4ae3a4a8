#pragma once
#include "common/CGameWindow.h"

namespace game
{
// The current profile's trophies, two to a row, and how many are taken;
// built anew each time it opens.
class CTrophyListWindow : public CGameWindow
{
public:
    explicit CTrophyListWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
};
} // namespace game
