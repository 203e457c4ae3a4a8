#pragma once
// The result of a finished normal level: stars, mistakes, time, best time,
// hints, and the ways on (next level, restart, map). Opened by the level
// scene once the trophies are announced; acts on the choice once hidden,
// then removes itself.
#include "common/CGameWindow.h"

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
class CEndLevelWindow : public game::CGameWindow
{
public:
    enum Choice
    {
        CHOICE_NONE = -1,
        CHOICE_NEXT = 0,
        CHOICE_RESTART = 1,
        CHOICE_MAP = 2,
    };

    explicit CEndLevelWindow(const std::string& name);
    ~CEndLevelWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;
    void OnShow() override;
    void OnHidden() override;
    // Opens with "level_complete_window" in place of the common sound.
    void Show() override;

    int GetChoice() const { return m_Choice; }

private:
    QOR::CLabelObject* m_LevelCompleteText = nullptr;
    QOR::CLabelObject* m_NoMistakesText = nullptr;
    QOR::CLabelObject* m_MistakesText = nullptr;
    QOR::CLabelObject* m_TimeText = nullptr;
    QOR::CLabelObject* m_BestTimeCount = nullptr;
    QOR::CLabelObject* m_HintUseCount = nullptr;
    QOR::CBaseObject* m_CompleteStarWin = nullptr;
    QOR::CBaseObject* m_MistakesStarWin = nullptr;
    QOR::CBaseObject* m_MistakesStarLose = nullptr;
    QOR::CBaseObject* m_TimeStarWin = nullptr;
    QOR::CBaseObject* m_TimeStarLose = nullptr;
    int m_Choice = CHOICE_NONE;
};
} // namespace quiltoras
