#pragma once
#include "common/CGameWindow.h"

namespace game
{
// The current profile's settings: full screen, the game's cursor, the
// left-hand layout, the relaxed mode and the two volumes. Each change is
// applied at once; the profile is saved when the window starts to close (the
// left-hand and relaxed flags at once, since the level depends on them).
// Opened from a level, a changed relaxed mode restarts the level on close.
class COptionsWindow : public CGameWindow
{
public:
    enum Source
    {
        SOURCE_TITLE = 0,
        SOURCE_LEVEL = 1,
    };

    explicit COptionsWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void OnShow() override;
    void OnHide() override;
    void OnHidden() override;
    virtual void Init(int source);

    void OpenCreditsWindow();
    int GetSource() const { return m_Source; }

private:
    void OnCheck(const std::string& name, bool on);
    void OnFullscreenOff();
    void OnSliderValue(const std::string& name, float value);

    int m_Source = SOURCE_TITLE;
    // Set while the window fills its sliders: the values they report back
    // are the profile's own and are not stored again.
    bool m_Filling = false;
};
} // namespace game
