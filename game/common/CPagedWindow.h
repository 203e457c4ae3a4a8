#pragma once
#include "common/CGameWindow.h"
#include "common/PageTurner.h"

namespace QOR
{
class CLabelObject;
}

namespace game
{
// A game window whose pages a PageTurner turns: "close" hides it, "left" and
// "right" turn a page, the page label follows, and the pages draw clipped to
// the window. The owner finds m_Pages and m_PageLabel in its layout and
// starts the turner.
class CPagedWindow : public CGameWindow
{
public:
    explicit CPagedWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int Draw() override;
    void OnShow() override;
    // Also stops a page turn in progress where it is (the turner's tween only).
    void Hide() override;

    int GetPage() const { return m_Turner.GetPage(); }
    int GetPageCount() const { return m_Turner.GetPageCount(); }
    bool IsMoving() const { return m_Turner.IsMoving(); }

protected:
    void UpdatePageLabel();

    QOR::CBaseObject* m_Pages = nullptr;
    QOR::CLabelObject* m_PageLabel = nullptr;
    PageTurner m_Turner;
};
} // namespace game
