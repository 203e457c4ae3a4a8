#include "WidgetPainter.h"

#include <cmath>
#include <stdexcept>

namespace datagen
{
namespace
{
Rgba Hsv(float h, float s, float v, uint8_t a = 255)
{
    h = (h - std::floor(h)) * 6.0f;
    const int i = int(h) % 6;
    const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return {uint8_t(rgb[i][0] * 255), uint8_t(rgb[i][1] * 255), uint8_t(rgb[i][2] * 255), a};
}

// Brightness and saturation by widget state, so the four button states read
// as rest, hover, pressed and unavailable.
void StateLook(const std::string& state, float& value, float& saturation, float& inset)
{
    value = 0.85f;
    saturation = 0.65f;
    inset = 0.0f;
    if (state == "over" || state == "clicked_over")
        value = 1.0f;
    if (state == "clicked" || state == "clicked_over")
        inset = 2.0f;
    if (state == "clicked")
        value = 0.7f;
    if (state == "disabled")
    {
        saturation = 0.05f;
        value = 0.6f;
    }
}

void Button(Image& img, const WidgetSpec& s, float radiusShare)
{
    float value, saturation, inset;
    StateLook(s.state, value, saturation, inset);
    const float w = float(s.width), h = float(s.height), r = std::min(w, h) * radiusShare;
    img.FillRoundedRect(1, 3, w - 2, h - 4, r, {0, 0, 0, 90});
    img.FillRoundedRect(1, 1 + inset, w - 2, h - 4, r, Hsv(s.hue, saturation, value * 0.6f));
    img.FillRoundedRect(3, 3 + inset, w - 6, h - 8, r * 0.85f, Hsv(s.hue, saturation, value));
    img.FillRoundedRect(6, 5 + inset, w - 12, (h - 8) * 0.4f, r * 0.6f, {255, 255, 255, 70});
}

void Checkbox(Image& img, const WidgetSpec& s)
{
    float value, saturation, inset;
    StateLook(s.state, value, saturation, inset);
    const float w = float(s.width), h = float(s.height);
    img.FillRoundedRect(1, 1, w - 2, h - 2, w * 0.2f, Hsv(s.hue, saturation * 0.5f, value * 0.5f));
    img.FillRoundedRect(4, 4, w - 8, h - 8, w * 0.15f, {250, 248, 240, 255});
    if (s.state == "clicked" || s.state == "clicked_over")
        img.FillPolygon({w * 0.22f, h * 0.5f, w * 0.42f, h * 0.72f, w * 0.8f, h * 0.25f, w * 0.86f, h * 0.33f,
                         w * 0.42f, h * 0.86f, w * 0.15f, h * 0.58f},
                        Hsv(s.hue, 0.8f, 0.6f));
}

void Star(Image& img, const WidgetSpec& s)
{
    const float cx = s.width * 0.5f, cy = s.height * 0.52f, outer = std::min(s.width, s.height) * 0.48f;
    auto points = [&](float scale)
    {
        std::vector<float> p;
        for (int i = 0; i < 10; ++i)
        {
            const float a = -1.5707963f + 3.14159265f * i / 5.0f, r = (i % 2 ? 0.45f : 1.0f) * outer * scale;
            p.push_back(cx + r * std::cos(a));
            p.push_back(cy + r * std::sin(a));
        }
        return p;
    };
    const bool neutral = s.state == "disabled";
    img.FillPolygon(points(1.0f), neutral ? Rgba{90, 90, 90, 255} : Hsv(s.hue, 0.8f, 0.55f));
    img.FillPolygon(points(0.8f), neutral ? Rgba{150, 150, 150, 255} : Hsv(s.hue, 0.75f, 0.95f));
}

void Panel(Image& img, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    img.FillRoundedRect(0, 0, w, h, 18, Hsv(s.hue, 0.4f, 0.35f, 255));
    img.FillRoundedRect(5, 5, w - 10, h - 10, 14, Hsv(s.hue, 0.12f, 0.97f, 255));
    for (float x = 14; x < w - 14; x += 10)
    {
        img.FillRect(int(x), 10, 5, 1, Hsv(s.hue, 0.4f, 0.6f, 160));
        img.FillRect(int(x), int(h) - 11, 5, 1, Hsv(s.hue, 0.4f, 0.6f, 160));
    }
}

void Bar(Image& img, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    img.FillRoundedRect(0, 0, w, h, h * 0.5f, Hsv(s.hue, 0.7f, s.state == "disabled" ? 0.3f : 0.8f));
    img.FillRoundedRect(2, 1, w - 4, h * 0.45f, h * 0.3f, {255, 255, 255, 60});
}

void Knob(Image& img, const WidgetSpec& s)
{
    const float r = std::min(s.width, s.height) * 0.5f;
    img.FillCircle(s.width * 0.5f, s.height * 0.5f + 1, r - 0.5f, {0, 0, 0, 90});
    img.FillCircle(s.width * 0.5f, s.height * 0.5f, r - 1.5f, Hsv(s.hue, 0.5f, 0.5f));
    img.FillCircle(s.width * 0.5f, s.height * 0.5f, r - 4.0f, Hsv(s.hue, 0.4f, 0.95f));
}

void Arrow(Image& img, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    std::vector<float> p{w * 0.25f, h * 0.1f, w * 0.9f, h * 0.5f, w * 0.25f, h * 0.9f, w * 0.4f, h * 0.5f};
    if (s.state == "left")
        for (size_t i = 0; i < p.size(); i += 2)
            p[i] = w - p[i];
    img.FillPolygon(p, Hsv(s.hue, 0.6f, 0.9f));
}

void Slot(Image& img, const WidgetSpec& s)
{
    const float w = float(s.width), h = float(s.height);
    img.FillRoundedRect(0, 0, w, h, 10, Hsv(s.hue, 0.3f, 0.4f, 140));
    img.FillRoundedRect(4, 4, w - 8, h - 8, 8, Hsv(s.hue, 0.2f, 0.9f, 90));
}

void Spark(Image& img, const WidgetSpec& s)
{
    const float cx = s.width * 0.5f, cy = s.height * 0.5f, r = std::min(s.width, s.height) * 0.5f;
    for (int ring = 0; ring < 4; ++ring)
        img.FillCircle(cx, cy, r * (1.0f - ring * 0.22f), Hsv(s.hue, 0.3f, 1.0f, uint8_t(60 + ring * 50)));
}
} // namespace

Image PaintWidget(const WidgetSpec& s)
{
    if (s.width <= 0 || s.height <= 0 || s.width > 2048 || s.height > 2048)
        throw std::invalid_argument("bad widget size");
    Image img(s.width, s.height);
    if (s.paint == "button")
        Button(img, s, 0.3f);
    else if (s.paint == "round_button")
        Button(img, s, 0.5f);
    else if (s.paint == "checkbox")
        Checkbox(img, s);
    else if (s.paint == "star")
        Star(img, s);
    else if (s.paint == "panel")
        Panel(img, s);
    else if (s.paint == "bar")
        Bar(img, s);
    else if (s.paint == "knob")
        Knob(img, s);
    else if (s.paint == "arrow")
        Arrow(img, s);
    else if (s.paint == "slot")
        Slot(img, s);
    else if (s.paint == "spark")
        Spark(img, s);
    else
        throw std::invalid_argument("unknown widget paint: " + s.paint);
    return img;
}
} // namespace datagen
