#pragma once
#include "common/CGameWindow.h"

#include <functional>

namespace QOR
{
class CGraphicsObject;
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// Announces one earned trophy: its picture, name and description, and "ok".
// After its hide animation it runs the continuation its opener gave (the
// next trophy, or the end window) and is then removed.
class CTrophyWindow : public game::CGameWindow
{
public:
    explicit CTrophyWindow(const std::string& name = "TrophyWindow") : game::CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    // Loads the layout and finds the three children inside "back" (a missing
    // one says so and stays null).
    void Init() override;
    void OnHidden() override;
    // Opens with "trophy_give" in place of the common opening sound.
    void Show() override;

    // Fills the children from the trophy; a missing child is skipped.
    void SetTrophy(int index, const std::string& image, const std::wstring& name,
                   const std::wstring& description);
    void SetContinuation(std::function<void()> continuation) { m_Continuation = std::move(continuation); }

    int m_TrophyIndex = -1;
    QOR::CGraphicsObject* m_TrophyImage = nullptr;
    QOR::CLabelObject* m_TrophyName = nullptr;
    QOR::CLabelObject* m_TrophyDescription = nullptr;

private:
    std::function<void()> m_Continuation;
};

// The end-of-level dispatch's trophy step: when the current profile's trophy
// queue is not empty, takes its oldest trophy, marks it taken (it reaches the
// file with the next save), opens its window under owner and returns it;
// continuation runs once that window has hidden. Null, doing nothing, when
// the queue is empty or there is no game profile.
CTrophyWindow* ShowNextTrophy(QOR::CBaseObject* owner, std::function<void()> continuation);
} // namespace quiltoras
