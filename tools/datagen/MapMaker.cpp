#include "MapMaker.h"

#include "MapPainter.h"
#include "Painter.h"
#include "PngFile.h"
#include "Rng.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace datagen
{
namespace
{
constexpr float kPi = 3.14159265f;
constexpr int kMarkerSize = 56;
constexpr int kMarkerFrameSize = 76;
constexpr int kMarkerFrames = 20;
constexpr float kDotStep = 24.0f;
constexpr float kDotClearance = 40.0f;
constexpr float kWindow = 1024.0f;

std::vector<MapScenery> ReadScenery(pugi::xml_node list)
{
    std::vector<MapScenery> out;
    for (pugi::xml_node o = list.child("object"); o; o = o.next_sibling("object"))
        out.push_back({o.attribute("name").value(), o.attribute("paint").value(),
                       o.attribute("dx").as_float(), o.attribute("dy").as_float(),
                       o.attribute("width").as_int(), o.attribute("height").as_int(),
                       o.attribute("seed").as_uint()});
    return out;
}

// The path's points, one per pixel column.
std::vector<MapPoint> PathPoints(const MapRecipe& r)
{
    std::vector<MapPoint> points;
    const float mid = (r.top + r.bottom) * 0.5f, amplitude = (r.bottom - r.top) * 0.5f;
    for (float x = r.margin; x <= float(r.width) - r.margin; x += 1.0f)
        points.push_back({x, mid - amplitude * std::sin((x - r.margin) / r.period * 2 * kPi)});
    return points;
}

std::vector<float> ArcLengths(const std::vector<MapPoint>& points)
{
    std::vector<float> lengths(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        lengths[i] =
            lengths[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return lengths;
}

MapPoint PointAt(const std::vector<MapPoint>& points, const std::vector<float>& lengths, float s)
{
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), s);
    return points[std::min<std::size_t>(std::size_t(it - lengths.begin()), points.size() - 1)];
}

std::string Num(float value)
{
    std::ostringstream out;
    out << std::round(value * 10.0f) / 10.0f;
    return out.str();
}

int ClearingLevel(const MapClearing& c, int levels)
{
    return c.level == "last" ? levels : std::atoi(c.level.c_str());
}

// The clearings that exist for this many levels, one per level, in level order.
std::map<int, MapClearing> ResolveClearings(const MapRecipe& r, int levels)
{
    std::map<int, MapClearing> out;
    for (const MapClearing& c : r.clearings)
    {
        const int level = ClearingLevel(c, levels);
        if (level < 1 || level > levels)
            continue;
        auto [it, added] = out.emplace(level, c);
        if (added)
            continue;
        MapClearing& joined = it->second;
        if (joined.video.empty() && !c.video.empty())
        {
            joined.video = c.video;
            joined.sound = c.sound;
            joined.videoDx = c.videoDx;
            joined.videoDy = c.videoDy;
            joined.videoScale = c.videoScale;
        }
        for (auto list : {&MapClearing::hide, &MapClearing::show, &MapClearing::sky})
            (joined.*list).insert((joined.*list).end(), (c.*list).begin(), (c.*list).end());
    }
    return out;
}

std::string ImageLine(const std::string& id, const std::string& texture, float x, float y, int layer,
                      const std::string& extra = "")
{
    return "    <object type=\"image\" id=\"" + id + "\" texture=\"" + texture +
           "\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" layer=\"" +
           std::to_string(layer) + "\"" + extra + "/>\n";
}

std::string StripContainer(const std::string& id, const MapRecipe& r, int layer)
{
    return "    <object type=\"container\" id=\"" + id + "\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" width=\"" +
           std::to_string(r.width) + "\" height=\"" + std::to_string(r.height) + "\" layer=\"" +
           std::to_string(layer) + "\">\n";
}

std::string Layout(const MapRecipe& r, const std::vector<MapPoint>& markers,
                   const std::map<int, MapClearing>& clearings)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Made by qor_datagen map from data/recipes/map.xml. -->\n"
                      "<object width=\"1024\" height=\"768\">\n";
    xml += "  <object type=\"container\" id=\"map\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" width=\"" +
           std::to_string(r.width) + "\" height=\"" + std::to_string(r.height) + "\">\n";
    for (int t = 0; t * r.tile < r.width; ++t)
        xml += ImageLine("tile_" + std::to_string(t + 1),
                         "images/map/strip/" + std::to_string(t + 1) + ".png", float(t * r.tile), 0.0f, 0);
    // Shown scenery lies under what covers it; the sky covers everything.
    for (const auto& [level, c] : clearings)
    {
        const MapPoint at = markers[std::size_t(level - 1)];
        const std::pair<const std::vector<MapScenery>*, int> lists[] = {
            {&c.show, 1}, {&c.hide, 2}, {&c.sky, 3}};
        for (const auto& [list, layer] : lists)
            for (const MapScenery& s : *list)
                xml += ImageLine(s.name, "images/map/scenery/" + s.name + ".png", at.x + s.dx, at.y + s.dy,
                                 layer);
    }

    xml += StripContainer("path_container", r, 5);
    const std::vector<MapPoint> points = PathPoints(r);
    const std::vector<float> lengths = ArcLengths(points);
    for (float s = 0.0f; !lengths.empty() && markers.size() > 1 && s <= lengths.back(); s += kDotStep)
    {
        const MapPoint p = PointAt(points, lengths, s);
        const bool nearMarker =
            std::any_of(markers.begin(), markers.end(),
                        [&](const MapPoint& m) { return std::hypot(m.x - p.x, m.y - p.y) < kDotClearance; });
        // The path ends at the last level.
        if (!nearMarker && p.x < markers.back().x)
            xml += "      <object type=\"image\" id=\"dot\" texture=\"map_path_dot\" anchor=\"HS_UL\" x=\"" +
                   Num(p.x) + "\" y=\"" + Num(p.y) + "\"/>\n";
    }
    xml += "    </object>\n";

    xml += StripContainer("container_level_buttons", r, 6);
    for (std::size_t i = 0; i < markers.size(); ++i)
    {
        const std::string id = "level_" + std::to_string(i + 1);
        xml += "      <object type=\"map_level_marker\" id=\"" + id + "\" anchor=\"HS_UL\" x=\"" +
               Num(markers[i].x - r.markerOffsetX) + "\" y=\"" + Num(markers[i].y - r.markerOffsetY) +
               "\" width=\"" + std::to_string(kMarkerSize) + "\" height=\"" + std::to_string(kMarkerSize) +
               "\">\n"
               "        <object type=\"button\" id=\"" +
               id +
               "\" texture=\"map_level\"/>\n"
               "        <object type=\"label\" id=\"num_label\" font=\"arial_bold_24\" text=\"" +
               std::to_string(i + 1) +
               "\"/>\n"
               "      </object>\n";
    }
    xml += "    </object>\n";
    xml += StripContainer("container_label", r, 7) + "    </object>\n";
    xml += "  </object>\n";

    xml +=
        "  <object type=\"container\" id=\"level_image_container\" layer=\"20\"/>\n"
        "  <object type=\"button\" id=\"title_btn\" texture=\"btn_small\" anchor=\"HS_DL\" "
        "hot_spot=\"HS_DL\" "
        "x=\"16\" y=\"-16\" layer=\"10\">\n"
        "    <object type=\"label\" id=\"title_label\" font=\"arial_bold_24\" text=\"#map_menu\"/>\n"
        "  </object>\n"
        "  <object type=\"button\" id=\"play_btn\" texture=\"btn_small\" anchor=\"HS_DR\" hot_spot=\"HS_DR\" "
        "x=\"-16\" y=\"-16\" layer=\"10\">\n"
        "    <object type=\"label\" id=\"play_label\" font=\"arial_bold_24\" text=\"#map_play\"/>\n"
        "  </object>\n";
    for (const char* side : {"left", "right"})
    {
        const bool left = std::string(side) == "left";
        xml += std::string("  <object type=\"map_move_arrow\" id=\"") + side + "_arrow\" anchor=\"" +
               (left ? "HS_ML" : "HS_MR") + "\" x=\"" + (left ? "40" : "-40") +
               "\" width=\"48\" height=\"64\" layer=\"10\">\n"
               "    <object type=\"image\" id=\"normal\" texture=\"arrow_" +
               side +
               "\"/>\n"
               "    <object type=\"image\" id=\"over\" texture=\"map_arrow_" +
               side +
               "_over\"/>\n"
               "    <object type=\"image\" id=\"disabled\" texture=\"map_arrow_" +
               side +
               "_disabled\"/>\n"
               "  </object>\n";
    }
    xml +=
        "  <object type=\"image\" id=\"dark\" texture=\"images/map/dark.png\" width=\"1366\" height=\"768\" "
        "layer=\"100\"/>\n"
        "</object>\n";
    return xml;
}

// The strip x that shows the level's marker in the middle of the window.
float PageX(const MapRecipe& r, float markerX)
{
    const float x = -(markerX - kWindow * 0.5f);
    return std::max(-(float(r.width) - kWindow), std::min(0.0f, x));
}

std::string NameList(const char* element, const std::vector<MapScenery>& list)
{
    if (list.empty())
        return "";
    std::string xml = std::string("    <") + element + ">\n";
    for (const MapScenery& s : list)
        xml += "      <object name=\"" + s.name + "\"/>\n";
    return xml + "    </" + element + ">\n";
}

std::string VideoId(int level)
{
    return "video_clear_" + std::to_string(level);
}
} // namespace

MapRecipe ParseMapRecipe(const std::string& text)
{
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str()))
        throw std::invalid_argument("map recipe is not XML");
    pugi::xml_node root = doc.child("map");
    if (!root)
        throw std::invalid_argument("map recipe has no map element");
    MapRecipe r;
    r.width = root.attribute("width").as_int(r.width);
    r.height = root.attribute("height").as_int(r.height);
    r.tile = root.attribute("tile").as_int(r.tile);
    r.seed = root.attribute("seed").as_uint();
    if (r.width < kWindow || r.height <= 0 || r.tile <= 0)
        throw std::invalid_argument("map recipe has a bad size");
    pugi::xml_node path = root.child("path");
    r.margin = path.attribute("margin").as_float(r.margin);
    r.top = path.attribute("top").as_float(r.top);
    r.bottom = path.attribute("bottom").as_float(r.bottom);
    r.period = path.attribute("period").as_float(r.period);
    if (r.period <= 0.0f || 2 * r.margin >= float(r.width))
        throw std::invalid_argument("map recipe has a bad path");
    for (pugi::xml_node c = root.child("clearing"); c; c = c.next_sibling("clearing"))
        r.clearings.push_back({c.attribute("level").value(), c.attribute("video").value(),
                               c.attribute("sound").value(), c.attribute("video_dx").as_float(),
                               c.attribute("video_dy").as_float(), c.attribute("video_scale").as_float(1.0f),
                               ReadScenery(c.child("hide")), ReadScenery(c.child("show")),
                               ReadScenery(c.child("sky"))});
    return r;
}

std::vector<MapPoint> MarkerPlaces(const MapRecipe& recipe, int levels)
{
    std::vector<MapPoint> out;
    const std::vector<MapPoint> points = PathPoints(recipe);
    const std::vector<float> lengths = ArcLengths(points);
    for (int n = 0; n < levels; ++n)
    {
        const float s = levels > 1 ? lengths.back() * float(n) / float(levels - 1) : 0.0f;
        out.push_back(PointAt(points, lengths, s));
    }
    return out;
}

MapFiles MakeMapFiles(const MapRecipe& recipe, int levels)
{
    const std::vector<MapPoint> markers = MarkerPlaces(recipe, levels);
    const std::map<int, MapClearing> clearings = ResolveClearings(recipe, levels);
    MapFiles files;
    files.layout = Layout(recipe, markers, clearings);

    files.destructions = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<!-- Made by qor_datagen map from data/recipes/map.xml. -->\n<root>\n";
    files.videos = files.destructions;
    for (const auto& [level, c] : clearings)
    {
        const MapPoint at = markers[std::size_t(level - 1)];
        files.destructions +=
            "  <object level=\"" + std::to_string(level) + "\" x=\"" + Num(PageX(recipe, at.x)) + "\">\n";
        if (!c.video.empty())
        {
            files.destructions += "    <video name=\"" + VideoId(level) + "\" sound=\"" + c.sound + "\"/>\n";
            files.videos += "  <object id=\"" + VideoId(level) + "\" video=\"" + c.video +
                            "\" anchor=\"HS_UL\" hot_spot=\"HS_UL\" x=\"" + Num(at.x + c.videoDx) +
                            "\" y=\"" + Num(at.y + c.videoDy) + "\" sx=\"" + Num(c.videoScale) + "\" sy=\"" +
                            Num(c.videoScale) +
                            "\" layer=\"4\" opaque=\"false\" loop=\"false\" play_from_start=\"false\" "
                            "destroy_at_end=\"false\"/>\n";
        }
        files.destructions += NameList("hide", c.hide) + NameList("show", c.show) + NameList("sky", c.sky);
        files.destructions += "  </object>\n";
    }
    files.destructions += "</root>\n";
    files.videos += "</root>\n";
    return files;
}

void WriteMapPictures(const MapRecipe& recipe, const std::string& root, int levels)
{
    MapRoad road;
    road.margin = recipe.margin;
    road.top = recipe.top;
    road.bottom = recipe.bottom;
    road.period = recipe.period;
    std::vector<MapArea> keepClear, balloons;
    if (levels > 0)
    {
        const std::vector<MapPoint> markers = MarkerPlaces(recipe, levels);
        for (const auto& [level, c] : ResolveClearings(recipe, levels))
        {
            const MapPoint at = markers[std::size_t(level - 1)];
            const auto area = [&](const MapScenery& s) {
                return MapArea{at.x + s.dx, at.y + s.dy, float(s.width), float(s.height)};
            };
            // What fog hides is the strip itself; a torn patch or a mended
            // house needs the place to itself.
            for (const MapScenery& s : c.show)
                keepClear.push_back(area(s));
            for (const MapScenery& s : c.hide)
                if (s.paint != "map_fog")
                    keepClear.push_back(area(s));
            // The end of the road has its rainbow under the last cloud.
            if (level != levels)
                for (const MapScenery& s : c.sky)
                    balloons.push_back(area(s));
        }
    }
    Rng rng(recipe.seed * 7919u + 17u);
    const Image strip = PaintMapStrip(recipe.width, recipe.height, rng, road, keepClear, balloons);
    for (int t = 0; t * recipe.tile < recipe.width; ++t)
        WritePng(root + "images/map/strip/" + std::to_string(t + 1) + ".png",
                 strip.Crop(t * recipe.tile, 0, std::min(recipe.tile, recipe.width - t * recipe.tile),
                            recipe.height));
    for (const MapClearing& c : recipe.clearings)
        for (const auto* list : {&c.hide, &c.show, &c.sky})
            for (const MapScenery& s : *list)
                WritePng(root + "images/map/scenery/" + s.name + ".png",
                         PaintPicture(s.paint, s.width, s.height, s.seed));
    WritePng(root + "images/map/dark.png", Image(8, 8, {0, 0, 0, 255}));
    for (int f = 1; f <= kMarkerFrames; ++f)
        WritePng(root + "images/quiltora/buttons/level/anim/" + std::to_string(f) + ".png",
                 PaintMarkerFrame(kMarkerFrameSize, f, kMarkerFrames));
}
} // namespace datagen
