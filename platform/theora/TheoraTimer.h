#pragma once

// The clock a video clip plays by. Every clip has one of its own; an audio
// interface may install itself instead (TheoraVideoClip::setTimer) so that the
// picture follows the sound. A timer is used on the thread that updates the
// video manager only.
class TheoraTimer
{
public:
    TheoraTimer();
    virtual ~TheoraTimer();

    // Seconds from the start of the clip.
    virtual float getTime();
    // Advances the time by timeIncrease x speed unless paused.
    virtual void update(float timeIncrease);
    virtual void pause();
    virtual void play();
    virtual bool isPaused();
    // Pauses and goes back to 0 (through the virtual pause and seek).
    virtual void stop();
    virtual void setSpeed(float speed);
    virtual float getSpeed();
    virtual void seek(float time);

protected:
    // Derived timers set the time directly (for example from the sound played).
    float mTime;
    float mSpeed;
    bool mPaused;
};
