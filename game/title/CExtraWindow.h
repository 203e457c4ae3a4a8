#pragma once
#include "common/CGameWindow.h"

namespace game
{
// The extras menu: the record table, the trophy list and the gallery, each
// opened over it as its child.
class CExtraWindow : public CGameWindow
{
public:
    explicit CExtraWindow(const std::string& name) : CGameWindow(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;

    void OpenRecordTableWindow();
    void OpenTrophyListWindow();
    void OpenGalleryWindow();
};
} // namespace game
