/*
 * Reduces an RGBA picture to at most 256 colours with one index byte per pixel, and encodes that
 * as a PNG with a palette. A picture that already fits keeps its exact colours. Any other goes
 * through a median cut, run separately for clear, opaque and edge pixels, and then two rounds that
 * reassign pixels and average again. Both ways list the colours in sorted order, and the encoder
 * relies on the finished list to build the PNG's colour and transparency tables.
 */
#include "PngFile.h"

#include "FileUtil.h"

#include "png/PngCodec.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace datagen
{
namespace
{
using Colour = std::array<uint8_t, 4>;

// The boxes of one group share out its pixels. Only a box with two or more pixels is split, so
// none is ever empty.
struct Box
{
    std::vector<uint32_t> pixels; // indices into the picture
    int channel = 0;              // the channel of the widest spread
    int spread = 0;
};

// Pixels are numbered row by row, so i must be below width times height.
Colour At(const Image& image, uint32_t i)
{
    const uint8_t* p = image.Pixels().data() + size_t(i) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Clear, edge and opaque pixels never share a colour.
size_t GroupOf(uint8_t alpha)
{
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
}

// Squared distance with alpha weighted by four: an alpha step of 10 adds 400, as much as a step of
// 20 in red. The largest sum, 7 * 255 * 255, fits an int easily.
int Distance(const Colour& a, const Colour& b)
{
    int d = 0;
    for (size_t k = 0; k < 4; ++k)
    {
        const int step = int(a[k]) - int(b[k]);
        d += step * step * (k == 3 ? 4 : 1);
    }
    return d;
}

// Finds the channel to split by. Alpha counts double, so an alpha spread of 100 scores 200 and
// beats a red spread of 150. A box of one colour gets 0, which stops it from being split. Call it
// again whenever the box's pixels change.
void Measure(const Image& image, Box& box)
{
    std::array<int, 4> lo{255, 255, 255, 255}, hi{0, 0, 0, 0};
    for (uint32_t i : box.pixels)
    {
        const Colour c = At(image, i);
        for (int k = 0; k < 4; ++k)
        {
            lo[size_t(k)] = std::min(lo[size_t(k)], int(c[size_t(k)]));
            hi[size_t(k)] = std::max(hi[size_t(k)], int(c[size_t(k)]));
        }
    }
    box.spread = -1;
    for (int k = 0; k < 4; ++k)
    {
        // Alpha steps show most at the edges a patch is cut along.
        const int spread = (hi[size_t(k)] - lo[size_t(k)]) * (k == 3 ? 2 : 1);
        if (spread > box.spread)
        {
            box.spread = spread;
            box.channel = k;
        }
    }
}
} // namespace

Palette MakePalette(const Image& image)
{
    Palette out;
    const uint32_t count = uint32_t(image.Width()) * uint32_t(image.Height());
    out.indices.resize(count);
    std::map<Colour, uint8_t> exact;
    // Stops at the 257th distinct colour, which is enough to know that the picture does not fit.
    for (uint32_t i = 0; i < count && exact.size() <= 256; ++i)
        exact.emplace(At(image, i), 0);
    if (exact.size() <= 256)
    {
        for (auto& [colour, index] : exact)
        {
            // The map walks its colours in order, so the numbering depends on the colours alone
            // and not on where they lie. The last possible index is 255, which still fits the
            // byte.
            index = uint8_t(out.colours.size());
            out.colours.push_back(colour);
        }
        for (uint32_t i = 0; i < count; ++i)
            out.indices[i] = exact[At(image, i)];
        out.exact = true;
        return out;
    }

    // Clear, opaque and edge pixels are cut apart, so a patch stays solid
    // inside and clear outside; the rest of the budget goes by their counts.
    std::array<std::vector<uint32_t>, 3> groups;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t alpha = At(image, i)[3];
        groups[GroupOf(alpha)].push_back(i);
    }
    std::vector<Box> boxes;
    const std::array<size_t, 3> budgets{groups[0].empty() ? 0u : 8u, 0u, groups[2].empty() ? 0u : 64u};
    for (size_t g = 0; g < 3; ++g)
    {
        if (groups[g].empty())
            continue;
        // With all three groups present the opaque one gets 256 - 8 - 64 = 184 boxes. The total
        // can never pass 256, which the byte indices at the end depend on.
        const size_t budget = g == 1 ? 256 - budgets[0] - budgets[2] : budgets[g];
        const size_t first = boxes.size();
        boxes.push_back({});
        boxes.back().pixels = std::move(groups[g]);
        Measure(image, boxes.back());
        // Split the box of the widest spread at its median.
        while (boxes.size() - first < budget)
        {
            size_t widest = first;
            for (size_t b = first + 1; b < boxes.size(); ++b)
                if (boxes[b].spread > boxes[widest].spread)
                    widest = b;
            // This reference dies when the push_back below grows the vector, so both halves must
            // be measured before that.
            Box& box = boxes[widest];
            if (box.spread <= 0 || box.pixels.size() < 2)
                break;
            const int k = box.channel;
            std::stable_sort(box.pixels.begin(), box.pixels.end(),
                             [&](uint32_t x, uint32_t y)
                             { return At(image, x)[size_t(k)] < At(image, y)[size_t(k)]; });
            Box upper;
            upper.pixels.assign(box.pixels.begin() + std::ptrdiff_t(box.pixels.size() / 2), box.pixels.end());
            // The lower half is cut only after the upper one has been copied out. Five pixels
            // split into two and three.
            box.pixels.resize(box.pixels.size() / 2);
            Measure(image, box);
            Measure(image, upper);
            boxes.push_back(std::move(upper));
        }
    }
    // Each box's mean is its first colour; then a few rounds of moving every
    // pixel to the nearest colour of its own group and taking the means again
    // mend the boxes' straight cuts.
    std::vector<Colour> colours(boxes.size());
    std::vector<size_t> groupOf(boxes.size());
    std::vector<uint32_t> entryOf(count);
    for (size_t b = 0; b < boxes.size(); ++b)
    {
        // The first pixel speaks for the whole box, since a box never mixes groups.
        groupOf[b] = GroupOf(At(image, boxes[b].pixels.front())[3]);
        for (uint32_t i : boxes[b].pixels)
            entryOf[i] = uint32_t(b);
    }
    auto takeMeans = [&]
    {
        std::vector<std::array<uint64_t, 5>> sums(boxes.size());
        for (uint32_t i = 0; i < count; ++i)
        {
            const Colour c = At(image, i);
            auto& sum = sums[entryOf[i]];
            for (size_t k = 0; k < 4; ++k)
                sum[k] += c[k];
            ++sum[4];
        }
        for (size_t b = 0; b < boxes.size(); ++b)
        {
            const uint64_t n = sums[b][4];
            if (n == 0)
                continue; // keeps its last colour, which no pixel uses
            // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives 3. Averaging cannot
            // leave the group either, as edge alphas of 1 to 254 have a mean within 1 to 254.
            for (size_t k = 0; k < 4; ++k)
                colours[b][k] = uint8_t((sums[b][k] + n / 2) / n);
        }
    };
    takeMeans();
    for (int round = 0; round < 2; ++round)
    {
        // Remembers the answer for each colour, so the search runs once per distinct colour. It
        // must start empty in each round because the means have moved.
        std::unordered_map<uint32_t, uint32_t> nearest;
        for (uint32_t i = 0; i < count; ++i)
        {
            const Colour c = At(image, i);
            const uint32_t key =
                uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
            const auto found = nearest.find(key);
            if (found != nearest.end())
            {
                entryOf[i] = found->second;
                continue;
            }
            const size_t group = GroupOf(c[3]);
            // Starting from the current entry means that a tie does not move the pixel.
            uint32_t best = entryOf[i];
            int bestDistance = Distance(c, colours[best]);
            for (size_t b = 0; b < colours.size(); ++b)
            {
                if (groupOf[b] != group)
                    continue;
                const int d = Distance(c, colours[b]);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = uint32_t(b);
                }
            }
            nearest.emplace(key, best);
            entryOf[i] = best;
        }
        takeMeans();
    }
    std::vector<std::pair<Colour, size_t>> order;
    for (size_t b = 0; b < boxes.size(); ++b)
        order.push_back({colours[b], b});
    // Equal colours from different boxes stay as separate entries, ordered by box number.
    std::sort(order.begin(), order.end());
    std::vector<uint8_t> indexOf(boxes.size());
    for (size_t e = 0; e < order.size(); ++e)
    {
        out.colours.push_back(order[e].first);
        indexOf[order[e].second] = uint8_t(e);
    }
    for (uint32_t i = 0; i < count; ++i)
        out.indices[i] = indexOf[entryOf[i]];
    return out;
}

std::vector<uint8_t> EncodePalettedPng(const Image& image)
{
    const Palette palette = MakePalette(image);
    pngio::PngSpec spec;
    spec.width = image.Width();
    spec.height = image.Height();
    spec.colorType = 3;
    spec.rows = palette.indices;
    // tRNS stops at the last colour that is not opaque.
    size_t translucent = 0;
    for (const auto& c : palette.colours)
    {
        spec.palette.insert(spec.palette.end(), {c[0], c[1], c[2]});
        // The palette already holds this colour's three bytes, so the division gives a count that
        // includes it. If entry 2 is the last translucent one, three alphas are written, opaque
        // ones before it included.
        if (c[3] != 255)
            translucent = spec.palette.size() / 3;
    }
    for (size_t e = 0; e < translucent; ++e)
        spec.trns.push_back(palette.colours[e][3]);
    // A fully opaque picture still gets one alpha, and 255 leaves its first colour opaque.
    if (spec.trns.empty())
        spec.trns.push_back(255);
    std::vector<uint8_t> out = pngio::EncodePng(spec);
    if (out.empty())
        throw std::runtime_error("png: the picture cannot be encoded with a palette");
    return out;
}

// Encoding comes first, so a picture that cannot be encoded throws before the write is called.
void WritePalettedPng(const std::string& path, const Image& image)
{
    WriteFileBytes(path, EncodePalettedPng(image));
}
} // namespace datagen
