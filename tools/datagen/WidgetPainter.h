#pragma once
#include "Image.h"

#include <string>

namespace datagen
{
// The parameters of one small interface picture, as an atlas manifest's
// "image" element gives them.
struct WidgetSpec
{
    std::string paint; // "button", "checkbox", "star", "panel", "bar", "knob", "arrow", "slot", "spark",
                       // "round_button"
    std::string state; // "normal", "over", "clicked", "clicked_over", "disabled"; for an arrow "left"/"right"
    int width = 0;
    int height = 0;
    float hue = 0.6f; // 0..1
};

// Throws std::invalid_argument for an unknown paint or a bad size.
Image PaintWidget(const WidgetSpec& spec);
} // namespace datagen
