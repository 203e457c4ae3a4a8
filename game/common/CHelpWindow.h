#pragma once
#include "common/CPagedWindow.h"

namespace game
{
// Five pages of help over the pause window, turned with "left" and "right"
// or by dragging. Mouse moves are not taken, so objects below still see them.
class CHelpWindow : public CPagedWindow
{
public:
    static constexpr int kPageCount = 5;

    explicit CHelpWindow(const std::string& name) : CPagedWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void Init() override;
};
} // namespace game
