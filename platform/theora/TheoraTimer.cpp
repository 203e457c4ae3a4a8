/*
 * Keeps a clip's time as a running sum of scaled steps, which a pause halts but a seek can still
 * move.
 */
#include "theora/TheoraTimer.h"

TheoraTimer::TheoraTimer() : mTime(0.0f), mSpeed(1.0f), mPaused(false) {}

TheoraTimer::~TheoraTimer() = default;

float TheoraTimer::getTime()
{
    return mTime;
}

// At speed 2 a step of 0.5 adds 1 second; a new speed affects later steps only.
void TheoraTimer::update(float timeIncrease)
{
    if (!mPaused)
        mTime += timeIncrease * mSpeed;
}

void TheoraTimer::pause()
{
    mPaused = true;
}

void TheoraTimer::play()
{
    mPaused = false;
}

bool TheoraTimer::isPaused()
{
    return mPaused;
}

void TheoraTimer::stop()
{
    pause();
    seek(0.0f);
}

void TheoraTimer::setSpeed(float speed)
{
    mSpeed = speed;
}

float TheoraTimer::getSpeed()
{
    return mSpeed;
}

void TheoraTimer::seek(float time)
{
    mTime = time;
}
