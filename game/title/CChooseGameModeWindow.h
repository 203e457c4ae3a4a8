#pragma once
#include "common/CGameWindow.h"

namespace game
{
// Asked once per profile before its first trip to the map: the normal mode
// or the relaxed one without a clock. The choice is saved at the click; the
// title goes on to the map after the window has closed.
class CChooseGameModeWindow : public CGameWindow
{
public:
    explicit CChooseGameModeWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnHidden() override;

private:
    bool m_Chosen = false;
};
} // namespace game
