/*
 * Allocates a frame's pixels once: stride 1024, 480 rows and 4 bytes a pixel take 1966080 bytes.
 */
#include "theora/TheoraVideoFrame.h"

#include <cstddef>

TheoraVideoFrame::TheoraVideoFrame(int width, int height, int stride, TheoraOutputMode mode)
    : mWidth(width), mHeight(height), mStride(stride), mBytesPerPixel(TheoraBytesPerPixel(mode))
{
    mBuffer.resize(static_cast<size_t>(stride) * static_cast<size_t>(height) *
                   static_cast<size_t>(mBytesPerPixel));
}
