#pragma once
#include "QOR/gui/CBaseObject.h"

namespace game
{
// A scroll arrow at a screen edge ("map_move_arrow") with the looks of its
// children "normal", "over" and "disabled". A look changes only on a
// transition, so an arrow held in one look is not hidden and shown again
// every frame. A missing look is reported when the
// arrow binds its looks, and skipped.
class CMapMoveArrow : public QOR::CBaseObject
{
public:
    enum Look
    {
        LOOK_NORMAL = 0,
        LOOK_OVER = 1,
    };

    explicit CMapMoveArrow(const std::string& name);
    ~CMapMoveArrow() override;

    // Binds the looks and shows the normal one.
    void OnAddedToParent() override;

    void ShowOver();
    void ShowNormal();
    int GetLook() const { return m_Look; }

private:
    void HideLooks();

    int m_Look = LOOK_NORMAL;
    QOR::CBaseObject* m_Normal = nullptr;
    QOR::CBaseObject* m_Over = nullptr;
    QOR::CBaseObject* m_Disabled = nullptr;
};
} // namespace game
