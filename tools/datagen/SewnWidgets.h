#pragma once
#include "WidgetPainter.h"

namespace datagen
{
// The interface pictures in the cloth of the level pictures: buttons and
// round buttons as padded patches, stitched panels, fabric stars, ribbon
// bars, a sewing-button knob, a stitched checkbox and arrow. Returns false
// for a paint it does not make.
bool PaintSewnWidget(const WidgetSpec& spec, Image& out);
} // namespace datagen
