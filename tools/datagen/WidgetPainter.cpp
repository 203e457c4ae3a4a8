/*
 * Paints one interface picture from a WidgetSpec. PaintWidget checks the size and offers the job
 * to PaintSewnWidget first; when that returns false, the two simple paints here, slot and spark,
 * are tried, and an unknown name throws.
 */
#include "WidgetPainter.h"

#include "SewnWidgets.h"

#include <cmath>
#include <stdexcept>

namespace datagen
{
namespace
{
Rgba Hsv(float h, float s, float v, uint8_t a = 255)
{
    // Wraps the hue into one turn of six sectors, so values outside 0..1 are fine.
    h = (h - std::floor(h)) * 6.0f;
    const int i = int(h) % 6;
    const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return {uint8_t(rgb[i][0] * 255), uint8_t(rgb[i][1] * 255), uint8_t(rgb[i][2] * 255), a};
}

void Slot(Image& img, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    img.FillRoundedRect(0, 0, w, h, 10, Hsv(s.hue, 0.3f, 0.4f, 140));
    // The lighter inner plate is inset by 4 pixels on each side, leaving the darker one as a
    // border.
    img.FillRoundedRect(4, 4, w - 8, h - 8, 8, Hsv(s.hue, 0.2f, 0.9f, 90));
}

void Spark(Image& img, const WidgetSpec& s)
{
    const float cx = s.width * 0.5f, cy = s.height * 0.5f, r = std::min(s.width, s.height) * 0.5f;
    // Circles of 1, 0.78, 0.56 and 0.34 of the radius with alpha 60, 110, 160 and 210 lie on top
    // of each other, so the glow builds up towards the middle.
    for (int ring = 0; ring < 4; ++ring)
        img.FillCircle(cx, cy, r * (1.0f - ring * 0.22f), Hsv(s.hue, 0.3f, 1.0f, uint8_t(60 + ring * 50)));
}
} // namespace

Image PaintWidget(const WidgetSpec& s)
{
    if (s.width <= 0 || s.height <= 0 || s.width > 2048 || s.height > 2048)
        throw std::invalid_argument("bad widget size");
    Image img(s.width, s.height);
    if (PaintSewnWidget(s, img))
        return img;
    if (s.paint == "slot")
        Slot(img, s);
    else if (s.paint == "spark")
        Spark(img, s);
    else
        throw std::invalid_argument("unknown widget paint: " + s.paint);
    return img;
}
} // namespace datagen
