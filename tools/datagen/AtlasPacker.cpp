/*
 * Packs pictures into one texture page and describes the result as XML. LoadAtlasManifest reads or
 * paints the inputs, PackAtlas places and copies them, and AtlasXml writes the regions in pixels
 * and in texture coordinates. Placement works on pointers sorted by height, while the regions
 * themselves keep the input order, which is what pairs them with their pictures.
 */
#include "AtlasPacker.h"

#include "PngFile.h"
#include "WidgetPainter.h"

#include "QOR/core/XmlEscape.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace datagen
{
namespace
{
// Two pixels, one for the repeated edge of each neighbour.
constexpr int kGap = 2;

// Places the regions on shelves of the page width; returns the used height,
// or -1 when a picture is wider than the page.
int Shelves(std::vector<PackedRegion*>& order, int pageWidth)
{
    // Starts at 1 to leave room for the first picture's repeated edge. On a page 64 wide, two
    // pictures 30 wide go to x = 1 and x = 33 and end exactly at the border; a third opens a new
    // shelf.
    int x = 1, y = 1, shelf = 0;
    for (PackedRegion* r : order)
    {
        if (r->width + 2 > pageWidth)
            return -1;
        if (x + r->width + 1 > pageWidth)
        {
            x = 1;
            y += shelf + kGap;
            shelf = 0;
        }
        r->x = x;
        r->y = y;
        x += r->width + kGap;
        shelf = std::max(shelf, r->height);
    }
    // The last pixel is the bottom edge of the lowest shelf: one picture 10 high uses 12 rows.
    return y + shelf + 1;
}

// Copies the picture with a border of one pixel around it. Clamping the source position makes the
// border repeat the nearest edge pixel, corners included. x0 and y0 must be at least 1, which
// Shelves ensures.
void PasteExtruded(Image& page, const Image& src, int x0, int y0)
{
    for (int y = -1; y <= src.Height(); ++y)
        for (int x = -1; x <= src.Width(); ++x)
        {
            const int sx = std::clamp(x, 0, src.Width() - 1), sy = std::clamp(y, 0, src.Height() - 1);
            page.Set(x0 + x, y0 + y, src.Get(sx, sy));
        }
}

// Nine significant digits are enough to bring a float back unchanged.
std::string Number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

} // namespace

PackedAtlas PackAtlas(const std::vector<AtlasInput>& inputs, int maxSize)
{
    PackedAtlas atlas;
    std::set<std::string> ids;
    for (const AtlasInput& in : inputs)
    {
        if (!ids.insert(in.id).second)
            throw std::invalid_argument("duplicate atlas id " + in.id);
        if (in.image.Width() == 0 || in.image.Height() == 0)
            throw std::invalid_argument("empty atlas picture " + in.id);
        atlas.regions.push_back({in.id, 0, 0, in.image.Width(), in.image.Height()});
    }
    // The pointers may be taken only now that regions is complete, as a growing vector would move
    // its elements.
    std::vector<PackedRegion*> order;
    for (PackedRegion& r : atlas.regions)
        order.push_back(&r);
    // Similar heights side by side waste less of a shelf. The stable sort keeps equal heights in
    // input order, so the same inputs give the same page.
    std::stable_sort(order.begin(), order.end(),
                     [](const PackedRegion* a, const PackedRegion* b) { return a->height > b->height; });
    int width = 64, height = 0;
    for (; width <= maxSize; width *= 2)
    {
        // Each try overwrites the positions of the last one, so after the break they belong to the
        // chosen width.
        const int used = Shelves(order, width);
        if (used < 0)
            continue;
        height = 1;
        while (height < used)
            height *= 2;
        // A page is never higher than wide. If 70 rows are used at width 64, the height becomes
        // 128 and the search goes on with width 128.
        if (height <= width)
            break;
    }
    if (width > maxSize || height > maxSize)
        throw std::runtime_error("atlas pictures do not fit the page");
    atlas.image = Image(width, height);
    for (size_t i = 0; i < inputs.size(); ++i)
        PasteExtruded(atlas.image, inputs[i].image, atlas.regions[i].x, atlas.regions[i].y);
    return atlas;
}

std::string AtlasXml(const PackedAtlas& atlas, const std::string& imageFile)
{
    // Doubles keep the divisions below from being cut to whole numbers: x = 1 on a page 64 wide
    // gives u1 = 0.015625.
    const double w = atlas.image.Width(), h = atlas.image.Height();
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<atlas width=\"" + Number(w) +
                      "\" height=\"" + Number(h) + "\">\n";
    for (const PackedRegion& r : atlas.regions)
        out += "  <image id=\"" + QOR::EscapeXml(r.id) + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
               std::to_string(r.y) + "\" width=\"" + std::to_string(r.width) + "\" height=\"" +
               std::to_string(r.height) + "\" u1=\"" + Number(r.x / w) + "\" v1=\"" + Number(r.y / h) +
               "\" u2=\"" + Number((r.x + r.width) / w) + "\" v2=\"" + Number((r.y + r.height) / h) +
               "\" atlas=\"" + QOR::EscapeXml(imageFile) + "\" ox=\"0\" oy=\"0\"/>\n";
    out += "</atlas>\n";
    return out;
}

std::vector<AtlasInput> LoadAtlasManifest(const std::string& path, int& maxSize)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str()))
        throw std::runtime_error("cannot read atlas manifest " + path);
    const pugi::xml_node root = doc.document_element();
    maxSize = root.attribute("size").as_int(1024);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<AtlasInput> inputs;
    for (const pugi::xml_node node : root.children("image"))
    {
        AtlasInput in;
        in.id = node.attribute("id").value();
        if (in.id.empty())
            throw std::runtime_error("atlas manifest image without id");
        // Tests whether the attribute exists, not whether it has text.
        if (!node.attribute("file").empty())
            in.image = ReadPng((folder / node.attribute("file").value()).string());
        else
        {
            WidgetSpec spec;
            spec.paint = node.attribute("paint").value();
            spec.state = node.attribute("state").value();
            spec.width = node.attribute("width").as_int();
            spec.height = node.attribute("height").as_int();
            spec.hue = node.attribute("hue").as_float(0.6f);
            in.image = PaintWidget(spec);
        }
        inputs.push_back(std::move(in));
    }
    return inputs;
}
} // namespace datagen
