#include "LevelSet.h"

#include "FileUtil.h"
#include "Painter.h"
#include "PieceCutter.h"
#include "PngFile.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace datagen
{
namespace
{
// The pictures take turns so that neighbouring levels never look alike; the
// first level opens on the gentlest one.
const char* const kKinds[] = {"sewn_landscape",  "sewn_quilt", "sewn_garden",   "sewn_sea",
                              "sewn_still_life", "sewn_night", "sewn_medallion"};
constexpr int kKindCount = 7;
// The patch sounds follow what the picture is sewn of.
const char* const kMaterials[kKindCount] = {"paper", "cloth", "default", "stone", "glass", "glass", "cloth"};

struct Grid
{
    int columns, rows;
};
// Grids for a 4:3 picture, by patch count.
constexpr Grid kGrids[] = {{3, 2}, {4, 2}, {3, 3}, {4, 3}, {5, 3}, {4, 4}, {5, 4},
                           {6, 4}, {5, 5}, {7, 4}, {6, 5}, {7, 5}, {8, 5}};

constexpr int kTutorialTurned = 25;

bool IsTurned(int n)
{
    // The turn is taught on its tutorial level, then comes back every eighth level.
    return n == kTutorialTurned || (n > kTutorialTurned && (n - kTutorialTurned) % 8 == 0);
}

Grid GridFor(float target, int most)
{
    Grid best = kGrids[0];
    for (const Grid& g : kGrids)
    {
        const int count = g.columns * g.rows;
        if (count > most)
            break;
        if (std::fabs(float(count) - target) < std::fabs(float(best.columns * best.rows) - target))
            best = g;
    }
    return best;
}
} // namespace

const std::vector<std::string>& BackgroundNames()
{
    static const std::vector<std::string> names{"blue", "green", "red", "night", "sand"};
    return names;
}

// The balance rule. With t = (n - 1) / 149 running from the first level to
// the last:
// - patches: the grid nearest 6 + 34 t^0.9 (6 on level 1, 40 on level 150);
//   turned levels use a smaller picture and stop at 24 patches;
// - sewn-on patches: from level 8, every third flat level shows 1 + n / 50
//   of its patches in place from the start;
// - dealt patches ("patch_count"): every dealable patch, except on the rest
//   levels (n % 10 == 7 from level 17), where a fifth of them (at least two)
//   are laid in place by the loader;
// - time: 30 s plus (22 - 10 t) s for each dealt patch, half as much again
//   on turned levels, rounded to 10 s: 160 s for level 1, about 510 s for
//   level 150, and never more per patch as the levels go on.
LevelPlan PlanLevel(int n)
{
    if (n < 1 || n > kLevelCount)
        throw std::invalid_argument("no level " + std::to_string(n));
    LevelPlan p;
    p.number = n;
    const int kind = (n - 1) % kKindCount;
    p.kind = kKinds[kind];
    p.material = kMaterials[kind];
    p.bgColor = BackgroundNames()[size_t(kind + (n - 1) / kKindCount) % BackgroundNames().size()];
    p.turned = IsTurned(n);
    // Turned pictures must fit the workspace's height at any of their angles.
    p.width = p.turned ? 448 : 640;
    p.height = p.turned ? 336 : 480;
    p.pictureSeed = unsigned(n) * 7919u + 13u;
    p.cutSeed = unsigned(n) * 104729u + 7u;

    const float t = float(n - 1) / float(kLevelCount - 1);
    const Grid grid = GridFor(6.0f + 34.0f * std::pow(t, 0.9f), p.turned ? 24 : 40);
    p.columns = grid.columns;
    p.rows = grid.rows;
    const int total = grid.columns * grid.rows;
    p.edgeStyle = (n / 3) % 4;
    p.pinked = n % 4 == 2;

    if (n >= 8 && n % 3 == 0 && !p.turned)
    {
        Rng rng(p.cutSeed ^ 0x5EEDu);
        std::vector<int> ids(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i)
            ids[size_t(i)] = i;
        for (int i = total - 1; i > 0; --i)
            std::swap(ids[size_t(i)], ids[size_t(rng.Int(0, i))]);
        ids.resize(size_t(1 + n / 50));
        std::sort(ids.begin(), ids.end());
        p.staticIds = ids;
    }
    const int dealable = total - int(p.staticIds.size());
    p.patchCount = dealable;
    if (n >= 17 && n % 10 == 7)
        p.patchCount = dealable - std::max(2, dealable / 5);

    const float perPatch = (22.0f - 10.0f * t) * (p.turned ? 1.5f : 1.0f);
    p.time = int(std::lround((30.0f + float(p.patchCount) * perPatch) / 10.0f)) * 10;
    return p;
}

std::string BalanceXml()
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<levels>\n";
    for (int n = 1; n <= kLevelCount; ++n)
    {
        const LevelPlan p = PlanLevel(n);
        out += "  <level level_in_game=\"" + std::to_string(n) + "\" id=\"" + std::to_string(n) +
               "\" bg_color=\"" + p.bgColor + "\" material=\"" + p.material + "\" patch_count=\"" +
               std::to_string(p.patchCount) + "\" is_rotate=\"" + (p.turned ? "1" : "0") + "\" time=\"" +
               std::to_string(p.time) + "\"/>\n";
    }
    out += "</levels>\n";
    return out;
}

void MakeLevel(int n, const std::string& root)
{
    const LevelPlan p = PlanLevel(n);
    const Image picture = PaintPicture(p.kind, p.width, p.height, p.pictureSeed);
    CutOptions options;
    options.columns = p.columns;
    options.rows = p.rows;
    options.seed = p.cutSeed;
    // Icons shrink with the patches, never below what a slot shows clearly
    // and never past the slot's frame (110 px with its sewn edge).
    const float patchSide = 1.3f * float(std::max(p.width / p.columns, p.height / p.rows));
    options.iconSize = std::clamp(int(patchSide * 0.6f), 64, 94);
    options.edgeStyle = p.edgeStyle;
    options.pinked = p.pinked;
    options.stitchInset = 6;
    const std::vector<Piece> pieces = CutPicture(picture, options);

    const std::string id = std::to_string(n);
    const std::string folder = root + "/images/level_" + id;
    // A level cut into fewer patches than before leaves no stale pictures.
    std::filesystem::remove_all(folder);
    for (const Piece& piece : pieces)
    {
        const std::string base = folder + "/" + std::to_string(piece.id);
        // Patches are most of the data: a palette of 256 cloth colours does
        // not show and keeps the files to a third.
        WritePalettedPng(base + "_object.png", piece.object);
        WritePalettedPng(base + "_volume.png", piece.volume);
        WritePalettedPng(base + "_icon.png", piece.icon);
    }
    WritePng(root + "/images/map/small_images/" + id + ".png", picture.Resized(120, 90));
    WriteFileText(root + "/xml/quiltora_levels/" + id + "/scene.xml",
                  SceneXml(pieces, picture.Width(), picture.Height(), p.staticIds));
}
} // namespace datagen
