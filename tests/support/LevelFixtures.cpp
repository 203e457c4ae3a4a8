/*
 * Turns FixtureLevel descriptions into the files a game reads: one level list, a scene per level
 * and three pictures per tile. InstallFixtureLevels walks the levels, asks FixturePlace where each
 * tile sits, and has TilePng draw its pictures. Tiles are numbered row by row from 0, and that id
 * ties together a tile's place, scene entry, colour and picture names. The text and pictures go
 * out through the GameHarness, and the list is written last, once its entries have been gathered.
 */
#include "support/LevelFixtures.h"

#include "support/RenderFixtures.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace qortest
{
namespace
{
std::string Bytes(const std::vector<uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

// A tile: a hue of its own, lighter towards its top, with a dark edge.
std::vector<uint8_t> TilePng(int width, int height, int id, bool frameOnly)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.rows.resize(std::size_t(width) * std::size_t(height) * 4);
    // The fraction of id * 0.137 spreads neighbouring ids around the colour wheel, scaled to [0,
    // 6) so that sector is a valid row of order. Id 1 gives 0.822, id 8 gives 0.576. Ids must not
    // be negative.
    const float hue = std::fmod(float(id) * 0.137f, 1.0f) * 6.0f;
    const float c = 0.75f, x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    float rgb[3] = {0, 0, 0};
    const int sector = int(hue);
    // Each row names the strongest channel, the second one and the one left at 0. Id 1 falls in
    // sector 0: red 0.75, green about 0.62, blue 0.
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    rgb[order[sector][0]] = c, rgb[order[sector][1]] = x;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            uint8_t* p = &spec.rows[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
            // Distance in pixels to the nearest border, 0 on the outermost ring, so edge < 3
            // selects a frame three pixels wide.
            const int edge = std::min(std::min(px, width - 1 - px), std::min(py, height - 1 - py));
            const float light = 0.25f + 0.5f * float(height - py) / float(height);
            // The clamp is needed before the cast: in the top row light is 0.75, so a 0.75 channel
            // reaches 1.05, which would not fit a byte.
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(std::clamp((rgb[k] + light * 0.4f) * (edge < 3 ? 0.5f : 1.0f), 0.0f, 1.0f) *
                               255.0f);
            // The frame picture is see-through inside its border; the full tile is opaque
            // throughout.
            p[3] = frameOnly ? (edge < 3 ? 200 : 0) : 255;
            if (frameOnly)
                p[0] = p[1] = p[2] = 250;
        }
    return MakePng(spec);
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 120.0f becomes
// "120".
std::string Number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

QOR::Vector FixturePlace(const FixtureLevel& level, int id)
{
    // With the default 3 x 2 grid of 160 x 120 tiles, id 4 is column 1, row 1, and its centre is
    // (240 - 240, 180 - 120) = (0, 60).
    const int column = id % level.columns, row = id / level.columns;
    const float w = float(level.columns * level.tileWidth), h = float(level.rows * level.tileHeight);
    return QOR::Vector((float(column) + 0.5f) * float(level.tileWidth) - w / 2.0f,
                       (float(row) + 0.5f) * float(level.tileHeight) - h / 2.0f, 0.0f);
}

void InstallFixtureLevels(GameHarness& game, const std::vector<FixtureLevel>& levels)
{
    std::ostringstream list;
    list << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<levels>\n";
    int highest = 1;
    const bool hasFirst =
        std::any_of(levels.begin(), levels.end(), [](const FixtureLevel& l) { return l.number == 1; });
    // Only the list entry is added for level 1; no scene or pictures are written for it here.
    if (!hasFirst)
        list << "  <level level_in_game=\"1\" id=\"1\" bg_color=\"blue\" material=\"paper\" "
                "patch_count=\"11\" "
                "is_rotate=\"0\" time=\"180\"/>\n";
    for (const FixtureLevel& level : levels)
    {
        highest = std::max(highest, level.number);
        list << "  <level level_in_game=\"" << level.number << "\" id=\"" << level.folder << "\" bg_color=\""
             << level.bg << "\"";
        if (!level.material.empty())
            list << " material=\"" << level.material << "\"";
        list << " patch_count=\"" << level.patchCount << "\" is_rotate=\"" << level.rotate << "\" time=\""
             << Number(level.time) << "\"/>\n";

        const float w = float(level.tileWidth), h = float(level.tileHeight);
        // A w x h rectangle turned by 45 degrees has a square bounding box of side (w + h) /
        // sqrt(2): 160 x 120 gives 197.99. Turned by 90 degrees it just swaps its sides, hence h
        // as width_90 below.
        const float diagonal = (w + h) / std::sqrt(2.0f);
        std::ostringstream scene;
        scene << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene>\n";
        const std::string folder = "images/level_" + std::to_string(level.folder) + "/";
        for (int id = 0; id < level.columns * level.rows; ++id)
        {
            const QOR::Vector place = FixturePlace(level, id);
            const bool isStatic =
                std::find(level.staticIds.begin(), level.staticIds.end(), id) != level.staticIds.end();
            scene << "  <object id=\"" << id << "\" x=\"" << Number(place.x + kFixtureKx) << "\" y=\""
                  << Number(place.y + kFixtureKy) << "\" volumeX=\"0\" volumeY=\"0\" static=\""
                  << (isStatic ? 1 : 0) << "\" width_45=\"" << Number(diagonal) << "\" height_45=\""
                  << Number(diagonal) << "\" width_90=\"" << Number(h) << "\" height_90=\"" << Number(w)
                  << "\"/>\n";
            const std::string base = folder + std::to_string(id);
            game.WriteResource(base + "_object.png",
                               Bytes(TilePng(level.tileWidth, level.tileHeight, id, false)));
            game.WriteResource(base + "_volume.png",
                               Bytes(TilePng(level.tileWidth, level.tileHeight, id, true)));
            // The halves are integer divisions, so a tile needs at least two pixels each way for
            // its icon to have a size.
            game.WriteResource(base + "_icon.png",
                               Bytes(TilePng(level.tileWidth / 2, level.tileHeight / 2, id, false)));
        }
        scene << "</scene>\n";
        game.WriteResource("xml/quiltora_levels/" + std::to_string(level.folder) + "/scene.xml", scene.str());
    }
    list << "</levels>\n";
    game.WriteResource("xml/quiltora_levels/balance.xml", list.str());
    // This is the highest number, not how many levels were listed: levels 1 and 5 give 5.
    game.SetConfig("levels_count", "int", std::to_string(highest));
}
} // namespace qortest
