#pragma once
#include "common/CGameWindow.h"
#include "common/PageTurner.h"

namespace QOR
{
class CLabelObject;
}

namespace game
{
// Five pages of help over the pause window, turned with "left" and "right"
// or by dragging. Mouse moves are not taken, so objects below still see them.
class CHelpWindow : public CGameWindow
{
public:
    static constexpr int kPageCount = 5;

    explicit CHelpWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int Draw() override;
    void Init() override;
    void OnShow() override;
    // Also stops a page turn in progress where it is.
    void Hide() override;

    int GetPage() const { return m_Turner.GetPage(); }
    bool IsMoving() const { return m_Turner.IsMoving(); }

private:
    void UpdatePageLabel();

    QOR::CBaseObject* m_Pages = nullptr;
    QOR::CLabelObject* m_PageLabel = nullptr;
    PageTurner m_Turner;
};
} // namespace game
