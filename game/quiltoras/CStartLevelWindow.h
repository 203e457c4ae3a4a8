#pragma once
// The window before a normal level: its number and its time goal. Play starts
// when it closes (on the tutorial levels, the tutorial takes over instead).
// Opened by the level scene as its child; removes itself once hidden.
#include "common/CGameWindow.h"

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
class CStartLevelWindow : public game::CGameWindow
{
public:
    explicit CStartLevelWindow(const std::string& name);
    ~CStartLevelWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
    void OnHidden() override;

private:
    QOR::CLabelObject* m_TitleLabel = nullptr;
    QOR::CLabelObject* m_GoalLabel = nullptr;
};
} // namespace quiltoras
