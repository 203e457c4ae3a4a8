/*
 * Lays out a level's marker and puts its number and stars into a separate label container. Arrange
 * moves the number label there and gives the marker the size of its button; ShowStars adds star
 * pictures at places read from the config. Events that reach the marker go on to its parent.
 */
#include "map/CMapLevelMarker.h"

#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/gui/CGraphicsObject.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{
const char* const kNumberLabel = "num_label";
const int kMaxStars = 3;
const float kStarScale = 0.75f;

// Count 3, index 2 and "_pos_x" give "map_marker_stars_3_star_2_pos_x", so each number of stars
// has its own arrangement.
std::string StarKey(int count, int index, const char* suffix)
{
    return "map_marker_stars_" + std::to_string(count) + "_star_" + std::to_string(index) + suffix;
}
} // namespace

CMapLevelMarker::CMapLevelMarker(const std::string& name) : CBaseObject(name) {}

CMapLevelMarker::~CMapLevelMarker() = default;

void CMapLevelMarker::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    PassEventToParent(event, sender);
}

QOR::CBaseObject* CMapLevelMarker::GetButton()
{
    // The button is the child that carries the marker's own name.
    return GetChild(m_Name);
}

void CMapLevelMarker::Arrange(QOR::CBaseObject* labels)
{
    QOR::CBaseObject* label = GetChild(kNumberLabel);
    if (!label)
        QOR::LogInfo("Map marker has no number label! %s", m_Name.c_str());
    else if (labels)
    {
        // The label's place inside the marker plus the marker's place is the
        // same point in the label container, which shares the markers' origin.
        QOR::Vector place = m_Transform.position + label->GetTransform().position;
        // From here on the label is no longer the marker's child, so a second Arrange would not
        // find it.
        RemoveChild(label);
        label->SetAnchor(QOR::HS_UL);
        label->SetPosition(place);
        labels->AddChild(label);
    }

    QOR::CBaseObject* button = GetButton();
    if (!button)
    {
        QOR::LogInfo("Map marker has no button! %s", m_Name.c_str());
        return;
    }
    // Also refreshes the hot-spot offset, the transforms and the layout.
    SetSize(button->GetSize());
}

void CMapLevelMarker::ShowStars(int stars, QOR::CBaseObject* labels, const QOR::CConfig& config)
{
    if (!labels)
        return;
    std::string texture;
    config.GetString(texture, "map_marker_star_path");
    // At most three stars; zero or less adds none. Stars from an earlier call are not removed.
    const int count = std::min(stars, kMaxStars);
    for (int k = 1; k <= count; ++k)
    {
        float x = 0.0f, y = 0.0f;
        // A star without its turn setting stands upright.
        int angle = 0;
        config.GetFloat(x, StarKey(count, k, "_pos_x"));
        config.GetFloat(y, StarKey(count, k, "_pos_y"));
        config.GetInt(angle, StarKey(count, k, "_rotate"));

        auto* star = new QOR::CGraphicsObject("star");
        star->SetTexture(texture);
        star->SetAnchor(QOR::HS_UL);
        star->SetRotation(float(angle));
        star->SetScaleF(kStarScale, kStarScale, 1.0f);
        labels->AddChild(star);
        // The star lives in the container, so the marker's place is added: a marker at (200, 100)
        // and an offset of (10, -5) give (210, 95).
        star->SetPosition(GetPosition() + QOR::Vector(x, y, 0.0f));
    }
}
} // namespace game
