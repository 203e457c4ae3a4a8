#pragma once
#include "common/CGameWindow.h"

namespace game
{
// The eight profile slots: choose one, add, rename or delete (with a
// question). "add" is disabled with every slot taken and "delete" with one
// profile or none; rows of empty slots take no clicks.
class CPlayersWindow : public CGameWindow
{
public:
    explicit CPlayersWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    // Also rebuilds the rows after a change.
    void OnShow() override;
    // Makes the slot current (when it holds a profile), saves the choice and
    // applies its cursor, volumes and full screen.
    void SelectPlayer(int index);

private:
    void OpenBox(const char* name, int mode, const char* titleKey, const char* textKey);
    void OpenAddPlayerWindow(bool editMode);
};
} // namespace game
