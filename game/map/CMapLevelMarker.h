#pragma once
#include "QOR/gui/CBaseObject.h"

namespace QOR
{
class CConfig;
}

namespace game
{
// One level on the map ("map_level_marker"): a button named like the marker
// and a number label "num_label". Every event is handed to the parent with
// its sender, so the button's clicks reach the map scene.
//
// The number label and the star sprites live in the map's label container,
// so that they are drawn above every button and fade with it; that container
// must share its origin with the markers' container.
class CMapLevelMarker : public QOR::CBaseObject
{
public:
    explicit CMapLevelMarker(const std::string& name);
    ~CMapLevelMarker() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;

    // Moves "num_label" into labels at the same place and takes the button's
    // size. A missing label or button is reported and skipped.
    void Arrange(QOR::CBaseObject* labels);
    // Adds min(stars, 3) "star" sprites to labels, placed and turned by the
    // star settings for that many stars. Nothing for 0 stars or no container.
    void ShowStars(int stars, QOR::CBaseObject* labels, const QOR::CConfig& config);
    // The child of the marker's own name, or null.
    QOR::CBaseObject* GetButton();
};
} // namespace game
