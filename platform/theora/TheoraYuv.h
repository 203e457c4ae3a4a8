#pragma once

#include "theora/TheoraOutputMode.h"

#include <theora/codec.h>

// Converts the picture region of a decoded Y'CbCr frame (4:2:0, 4:2:2 or
// 4:4:4, BT.601 video range) into packed RGB, RGBA or BGRA, top row first.
void TheoraConvertToRgb(const th_ycbcr_buffer planes, const th_info& info, unsigned char* out, int stride,
                        TheoraOutputMode mode);
