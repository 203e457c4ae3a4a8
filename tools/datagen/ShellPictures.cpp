#include "ShellPictures.h"

namespace datagen
{
namespace
{
Image White(int w, int h, Rng&)
{
    return Image(w, h, {255, 255, 255, 255});
}

Image Card(int w, int h, Rgba edge, Rgba face, Rgba shine)
{
    Image img(w, h);
    const float r = float(std::min(w, h)) * 0.12f;
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), r, edge);
    img.FillRoundedRect(5.0f, 5.0f, float(w - 10), float(h - 10), r * 0.7f, face);
    img.FillRoundedRect(9.0f, 9.0f, float(w - 18), float(h) * 0.35f, r * 0.5f, shine);
    return img;
}

Image TrophyBackOpen(int w, int h, Rng&)
{
    return Card(w, h, {150, 98, 30, 255}, {246, 214, 140, 255}, {255, 236, 186, 120});
}

Image TrophyBackClosed(int w, int h, Rng&)
{
    return Card(w, h, {96, 90, 84, 255}, {190, 184, 176, 255}, {214, 210, 204, 110});
}

Image RowHighlight(int w, int h, Rng&)
{
    Image img(w, h);
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), float(h) * 0.3f, {236, 160, 60, 150});
    return img;
}

Image InputField(int w, int h, Rng&)
{
    Image img(w, h);
    img.FillRoundedRect(1.0f, 1.0f, float(w - 2), float(h - 2), float(h) * 0.25f, {120, 84, 50, 255});
    img.FillRoundedRect(4.0f, 4.0f, float(w - 8), float(h - 8), float(h) * 0.2f, {255, 251, 242, 255});
    return img;
}
} // namespace

const std::vector<SewnKind>& ShellKinds()
{
    static const std::vector<SewnKind> kinds{
        {"white", White},
        {"trophy_back_open", TrophyBackOpen},
        {"trophy_back_closed", TrophyBackClosed},
        {"row_highlight", RowHighlight},
        {"input_field", InputField},
    };
    return kinds;
}
} // namespace datagen
