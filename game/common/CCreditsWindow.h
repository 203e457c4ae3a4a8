#pragma once
#include "common/CGameWindow.h"

namespace game
{
// The credits, shown over the options window until "close".
class CCreditsWindow : public CGameWindow
{
public:
    explicit CCreditsWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
};
} // namespace game
