#pragma once

namespace QOR
{
// Blend factors a drawable asks for; values other than these are stored by
// the renderer but change no device state.
enum BlendMode
{
    BLEND_ADDITIVE = 0, // source alpha, one
    BLEND_SCREEN = 1,   // inverse destination colour, one
    BLEND_NORMAL = 3,   // source alpha, inverse source alpha
};
} // namespace QOR
