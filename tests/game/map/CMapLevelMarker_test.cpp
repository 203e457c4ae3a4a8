// The map's small widgets on their own: the stars a marker shows, where its
// number label goes, and the arrows' looks when a layout lacks some of them.
#include "QOR/config/CConfig.h"
#include "QOR/gui/CBaseObject.h"
#include "map/CMapLevelMarker.h"
#include "map/CMapMoveArrow.h"
#include "support/Printed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using game::CMapLevelMarker;
using QOR::CBaseObject;
using QOR::Vector;

// Wraps the elements in the root node that Parse is given. An empty string makes a config without
// any settings, which the tests use for missing values.
QOR::CConfig ConfigOf(const std::string& elements)
{
    pugi::xml_document doc;
    doc.load_string(("<config>" + elements + "</config>").c_str());
    QOR::CConfig config;
    config.Parse(doc.child("config"));
    return config;
}

// The value goes into the attribute unescaped, so it must not contain quotes, ampersands or angle
// brackets.
std::string Element(const std::string& id, const char* type, const std::string& value)
{
    return "<element id=\"" + id + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

// Both numbers count from 1: StarKey(2, 1, "_pos_x") gives map_marker_stars_2_star_1_pos_x.
std::string StarKey(int count, int index, const char* suffix)
{
    return "map_marker_stars_" + std::to_string(count) + "_star_" + std::to_string(index) + suffix;
}

// Every star of every layout at its own place: x = 100n + 10k, y = -(10n + k),
// turned by 10n + k degrees.
QOR::CConfig StarLayouts()
{
    std::string elements = Element("map_marker_star_path", "string", "map_marker_star");
    // With two stars the first gets x = 210, y = -21 and a turn of 21 degrees. No two stars share
    // a value, so reading the wrong layout or the wrong star shows up at once.
    for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= n; ++k)
        {
            elements += Element(StarKey(n, k, "_pos_x"), "float", std::to_string(100 * n + 10 * k));
            elements += Element(StarKey(n, k, "_pos_y"), "float", std::to_string(-(10 * n + k)));
            elements += Element(StarKey(n, k, "_rotate"), "int", std::to_string(10 * n + k));
        }
    return ConfigOf(elements);
}

// A container as the map's are: the strip's size, its origin at the upper left.
void LikeAStripContainer(CBaseObject& container)
{
    container.SetSizeF(3000.0f, 768.0f, 0.0f);
    container.SetHotSpot(QOR::HS_UL);
}

// Keeps the order of the children, which the tests rely on when they take entry k - 1 for star k.
std::vector<CBaseObject*> Stars(CBaseObject& labels)
{
    std::vector<CBaseObject*> stars;
    for (CBaseObject* child : labels.GetChildren())
        if (child->GetName() == "star")
            stars.push_back(child);
    return stars;
}

TEST(CMapLevelMarker, ShowsAtMostThreeStarsPlacedByTheLayoutForTheirCount)
{
    const QOR::CConfig config = StarLayouts();
    struct Case
    {
        int stars;
        int shown;
    };
    // Five stars use the layout for three, as there is none for more.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 3}})
    {
        SCOPED_TRACE(c.stars);
        CBaseObject labels("container_label");
        LikeAStripContainer(labels);
        CMapLevelMarker marker("level_4");
        marker.SetPositionF(300.0f, 200.0f, 0.0f);
        marker.ShowStars(c.stars, &labels, config);

        std::vector<CBaseObject*> stars = Stars(labels);
        ASSERT_EQ(stars.size(), std::size_t(c.shown));
        for (int k = 1; k <= c.shown; ++k)
        {
            const CBaseObject* star = stars[std::size_t(k - 1)];
            // The stars are children of the label container and not of the marker, so the marker's
            // own position is part of the sum: the first of two stars lies at 300 + 210 = 510 and
            // 200 - 21 = 179.
            EXPECT_EQ(star->GetTransform().position,
                      Vector(300.0f + 100 * c.shown + 10 * k, 200.0f - (10 * c.shown + k), 0.0f));
            EXPECT_FLOAT_EQ(star->GetRotation(), float(10 * c.shown + k));
            EXPECT_EQ(star->GetScale(), Vector(0.75f, 0.75f, 1.0f));
            EXPECT_EQ(star->GetAnchor(), QOR::HS_UL);
        }
    }
}

// One full turn at most is added or taken away: 370 becomes 10 and -30 becomes 330, but 730 only
// comes down to 370.
TEST(CMapLevelMarker, StarTurnsAreBroughtIntoOneTurnOnceAndDefaultToUpright)
{
    struct Case
    {
        const char* rotate; // null: no setting
        float degrees;
    };
    for (Case c :
         {Case{"370", 10.0f}, Case{"-30", 330.0f}, Case{"730", 370.0f}, Case{"0", 0.0f}, Case{nullptr, 0.0f}})
    {
        SCOPED_TRACE(c.rotate ? c.rotate : "missing");
        // Only the turn is ever set here, and in the last case not even that, so a star must also
        // appear when its picture path and position are missing.
        const QOR::CConfig config =
            ConfigOf(c.rotate ? Element(StarKey(1, 1, "_rotate"), "int", c.rotate) : std::string());
        CBaseObject labels("container_label");
        CMapLevelMarker marker("level_1");
        marker.ShowStars(1, &labels, config);
        ASSERT_EQ(Stars(labels).size(), 1u);
        EXPECT_FLOAT_EQ(Stars(labels)[0]->GetRotation(), c.degrees);
    }
}

TEST(CMapLevelMarker, ArrangeMovesTheNumberLabelToTheSharedContainerAtTheSamePlace)
{
    // Both containers share one origin, as in the map's layout.
    CBaseObject buttons("container_level_buttons");
    CBaseObject labels("container_label");
    LikeAStripContainer(buttons);
    LikeAStripContainer(labels);
    auto* marker = new CMapLevelMarker("level_2");
    // Deliberately unlike the button's 56x50, so that taking over the button's size can be seen.
    marker->SetSizeF(80.0f, 80.0f, 0.0f);
    marker->SetAnchor(QOR::HS_UL);
    marker->SetPositionF(700.0f, 300.0f, 0.0f);
    // The button carries the same name as its marker; this is how the two are paired.
    auto* button = new CBaseObject("level_2");
    button->SetSizeF(56.0f, 50.0f, 0.0f);
    auto* label = new CBaseObject("num_label");
    label->SetPositionF(3.0f, -4.0f, 0.0f);
    marker->AddChild(button);
    marker->AddChild(label);
    buttons.AddChild(marker);
    // Taken beforehand because Arrange changes both the label's parent and the marker's size, and
    // neither may move the label on the screen.
    const Vector before = QOR::Transform::GetWorldTransform(label->GetTransform()).position;

    marker->Arrange(&labels);

    EXPECT_EQ(label->GetParent(), &labels);
    EXPECT_EQ(marker->GetChild("num_label"), nullptr);
    EXPECT_EQ(QOR::Transform::GetWorldTransform(label->GetTransform()).position, before);
    EXPECT_EQ(marker->GetSize(), button->GetSize());
    // Half of the button's 56x50: the hot spot moves to the middle of the new size.
    EXPECT_EQ(marker->GetTransform().hotSpot, Vector(28.0f, 25.0f, 0.0f));
}

// The two parts are missed independently, each with its own message naming the marker. Without a
// button there is no size to take over, so the marker keeps its 80x80, and nothing is added to the
// label container.
TEST(CMapLevelMarker, AMarkerWithoutItsLabelOrButtonIsReportedAndLeftAsItIs)
{
    CBaseObject labels("container_label");
    CMapLevelMarker marker("level_7");
    marker.SetSizeF(80.0f, 80.0f, 0.0f);
    const std::string printed = qortest::Printed([&] { marker.Arrange(&labels); });
    EXPECT_NE(printed.find("Map marker has no number label! level_7"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Map marker has no button! level_7"), std::string::npos) << printed;
    EXPECT_EQ(marker.GetSize(), Vector(80.0f, 80.0f, 0.0f));
    EXPECT_EQ(labels.GetChildCount(), 0u);
}

TEST(CMapMoveArrow, AnArrowMissingLooksReportsThemAndStillSwitches)
{
    CBaseObject parent("scene");
    auto* arrow = new game::CMapMoveArrow("left_arrow");
    auto* normal = new CBaseObject("normal");
    arrow->AddChild(normal);
    // The arrow looks for its looks when it is added to a parent, so its children must be in place
    // before this call, and the messages come out during it.
    const std::string printed = qortest::Printed([&] { parent.AddChild(arrow); });
    EXPECT_NE(printed.find("Map arrow left_arrow has no look! over"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Map arrow left_arrow has no look! disabled"), std::string::npos) << printed;

    // The state changes although there is no object to show for it; the normal look is hidden all
    // the same, and ShowNormal brings it back.
    arrow->ShowOver();
    EXPECT_EQ(arrow->GetLook(), game::CMapMoveArrow::LOOK_OVER);
    EXPECT_FALSE(normal->IsVisible());
    arrow->ShowNormal();
    EXPECT_EQ(arrow->GetLook(), game::CMapMoveArrow::LOOK_NORMAL);
    EXPECT_TRUE(normal->IsVisible());
}
} // namespace
