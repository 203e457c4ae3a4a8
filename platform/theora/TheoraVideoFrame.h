#pragma once

#include "theora/TheoraOutputMode.h"

#include <cstdint>
#include <vector>

// One decoded picture. Frames belong to their clip, which recycles them; a
// frame handed out by TheoraVideoClip::getNextFrame stays valid until the
// next getNextFrame, popFrame or destroyVideoClip of that clip.
class TheoraVideoFrame
{
public:
    TheoraVideoFrame(int width, int height, int stride, TheoraOutputMode mode);

    // width x height pixels; rows are getStride() pixels apart.
    unsigned char* getBuffer() { return mBuffer.data(); }
    const unsigned char* getBuffer() const { return mBuffer.data(); }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getStride() const { return mStride; }
    int getBytesPerPixel() const { return mBytesPerPixel; }
    // Index of the frame in the stream, from 0.
    long getFrameNumber() const { return mFrameNumber; }
    // Clip time, in seconds from the start, at which the frame is shown.
    float getTimeToDisplay() const { return mTimeToDisplay; }

private:
    friend class TheoraVideoClip;
    friend class TheoraVideoManager;

    std::vector<unsigned char> mBuffer;
    int mWidth;
    int mHeight;
    int mStride;
    int mBytesPerPixel;
    long mFrameNumber = 0;
    float mTimeToDisplay = 0.0f;
    // Loop pass the frame was decoded in, and the stop generation, so that
    // frames made before a rewind are never shown after it.
    uint32_t mIteration = 0;
    uint32_t mEpoch = 0;
};
