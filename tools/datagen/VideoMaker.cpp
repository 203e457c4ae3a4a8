/*
 * Draws the game's short clips frame by frame and encodes them. MakeVideo looks up the recipe,
 * derives a stream serial from the name, opens a TheoraWriter at the stream's width and passes it
 * to one of two scene painters. PanningScene makes opaque clips; ClearingClouds makes double-width
 * frames that carry alpha beside the colour.
 */
#include "VideoMaker.h"

#include "Image.h"
#include "Painter.h"
#include "Rng.h"
#include "TheoraWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen
{
namespace
{
// A slow pan over a wide scene with a drifting light, for the cut-scenes.
void PanningScene(TheoraWriter& writer, const VideoRecipe& r, const std::string& kind, unsigned seed)
{
    // Twice the clip's width, so the crop can slide from offset 0 to exactly one width and still
    // end at the picture's edge.
    const Image wide = PaintPicture(kind, r.width * 2, r.height, seed);
    for (int f = 0; f < r.frames; ++f)
    {
        // Runs from 0 on the first frame to 1 on the last; a clip of one frame stays at 0 instead
        // of dividing by zero.
        const float t = r.frames > 1 ? float(f) / float(r.frames - 1) : 0.0f;
        Image frame = wide.Crop(int(t * float(r.width)), 0, r.width, r.height);
        frame.FillCircle(r.width * (0.2f + 0.6f * t), r.height * (0.3f - 0.1f * std::sin(t * 3.14159f)),
                         r.height * 0.05f, {255, 250, 220, 200});
        // Fade in over the first and out over the last half second.
        const float edge = float(r.fps) * 0.5f;
        // At 15 frames a second edge is 7.5, so frame 3 has a fade of 0.4 and gets black at about
        // 60 percent. The first and last frames have a fade of 0 and are fully black.
        const float fade = std::min(std::min(1.0f, float(f) / edge), float(r.frames - 1 - f) / edge);
        frame.FillRect(0, 0, r.width, r.height, {0, 0, 0, uint8_t(255 * (1.0f - std::max(fade, 0.0f)))});
        writer.AddFrame(frame);
    }
}

// Clouds that thin out and vanish: colour in the left half, their coverage as
// grey in the right half, which the video object turns into alpha.
void ClearingClouds(TheoraWriter& writer, const VideoRecipe& r, unsigned seed)
{
    Rng rng(seed);
    struct Puff
    {
        float x, y, radius, drift;
    };
    std::vector<Puff> puffs;
    // Values inside braces are evaluated left to right, so the draws keep a fixed order and a seed
    // gives the same clouds.
    for (int i = 0; i < 14; ++i)
        puffs.push_back({rng.Range(0.2f, 0.8f) * r.width, rng.Range(0.3f, 0.7f) * r.height,
                         rng.Range(0.12f, 0.22f) * r.height, rng.Range(-0.3f, 0.3f)});
    for (int f = 0; f < r.frames; ++f)
    {
        const float t = r.frames > 1 ? float(f) / float(r.frames - 1) : 0.0f;
        Image colour(r.width, r.height, {0, 0, 0, 0});
        // By the last frame each puff has shrunk to a fifth of its radius and its alpha is 0, so
        // the clip ends fully clear.
        for (const Puff& p : puffs)
            colour.FillCircle(p.x + p.drift * t * r.width, p.y, p.radius * (1.0f - 0.8f * t),
                              {240, 242, 250, uint8_t(255 * (1.0f - t))});
        Image frame(r.width * 2, r.height, {0, 0, 0, 255});
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
            {
                const Rgba c = colour.Get(x, y);
                frame.Set(x, y, {c.r, c.g, c.b, 255});
                frame.Set(r.width + x, y, {c.a, c.a, c.a, 255});
            }
        writer.AddFrame(frame);
    }
}
} // namespace

const std::vector<VideoRecipe>& VideoRecipes()
{
    static const std::vector<VideoRecipe> recipes{
        {"cinematic_start", 512, 384, 15, 90, true},
        {"cinematic_end", 512, 384, 15, 90, true},
        {"map_clear_1", 256, 256, 15, 30, false},
        {"map_clear_2", 256, 256, 15, 30, false},
    };
    return recipes;
}

const VideoRecipe& FindVideoRecipe(const std::string& name)
{
    for (const VideoRecipe& r : VideoRecipes())
        if (r.name == name)
            return r;
    throw std::invalid_argument("no video recipe named " + name);
}

int StreamWidth(const VideoRecipe& recipe)
{
    return recipe.opaque ? recipe.width : recipe.width * 2;
}

std::vector<uint8_t> MakeVideo(const std::string& name)
{
    const VideoRecipe& r = FindVideoRecipe(name);
    unsigned serial = 11u;
    // Unsigned arithmetic wraps, so a long name is no problem. The mask below keeps the serial
    // non-negative as an int, while the unmasked value seeds the clouds, so the two map clips
    // differ.
    for (char c : name)
        serial = serial * 31u + static_cast<unsigned char>(c);
    TheoraWriter writer(StreamWidth(r), r.height, r.fps, int(serial & 0x7FFFFFFFu));
    if (name == "cinematic_start")
        PanningScene(writer, r, "landscape", 21);
    else if (name == "cinematic_end")
        PanningScene(writer, r, "night", 22);
    else
        ClearingClouds(writer, r, serial);
    return writer.Finish();
}
} // namespace datagen
