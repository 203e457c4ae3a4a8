#pragma once

// Pixel layout of decoded frames: 8 bits a channel, rows packed, top row first.
enum TheoraOutputMode
{
    TH_RGB = 1,  // red, green, blue: 3 bytes a pixel
    TH_RGBA = 2, // red, green, blue, 255: 4 bytes a pixel
    TH_BGRA = 3, // blue, green, red, 255: 4 bytes a pixel, as textures hold them
};

inline int TheoraBytesPerPixel(TheoraOutputMode mode)
{
    return mode == TH_RGBA || mode == TH_BGRA ? 4 : 3;
}
