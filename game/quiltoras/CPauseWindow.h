#pragma once
// The window that interrupts play: back to play, leave (to the map, or the
// title in the time throw), options, help, and restart. Leaving and
// restarting ask first. Opened by the level scene as its child; acts on the
// choice once hidden, then removes itself.
#include "common/CGameWindow.h"

namespace quiltoras
{
class CPauseWindow : public game::CGameWindow
{
public:
    enum Choice
    {
        CHOICE_NONE = -1,
        CHOICE_RETURN = 0,
        CHOICE_LEAVE = 1,
        CHOICE_RESTART_LEVEL = 2,
        CHOICE_RESTART_RUN = 3,
    };

    explicit CPauseWindow(const std::string& name);
    ~CPauseWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnHidden() override;

    int GetChoice() const { return m_Choice; }

private:
    void Ask(const std::string& name, const char* title, const char* text);

    int m_Choice = CHOICE_NONE;
};
} // namespace quiltoras
