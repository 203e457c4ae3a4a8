#pragma once

#include "theora/TheoraOutputMode.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TheoraAudioInterface;
class TheoraDataSource;
class TheoraStream;
class TheoraTimer;
class TheoraVideoFrame;
class TheoraVideoManager;

// One Theora video being played. Made and destroyed by TheoraVideoManager;
// the clip owns its data source, its frames, its own timer and its audio
// interface. The decoding worker fills a small queue of frames ahead of the
// clip's time; every public operation below is for the thread that calls
// TheoraVideoManager::update.
class TheoraVideoClip
{
public:
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

    // Picture region of the stream, in pixels.
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    // Row length of the frames, in pixels (the width, or the next power of two).
    int getStride() const { return mStride; }
    TheoraOutputMode getOutputMode() const { return mOutputMode; }
    float getFPS() const { return mFps; }
    // Seconds, from the granule position of the stream's last page.
    float getDuration() const { return mDuration; }
    long getNumFrames() const { return mNumFrames; }
    std::string getName() const { return mName; }

    // The newest frame whose time has come, or null; older due frames are
    // dropped. The frame stays valid until popFrame or the next call.
    TheoraVideoFrame* getNextFrame();
    // Gives the frame from getNextFrame back to the clip.
    void popFrame();
    // Frames waiting in the queue.
    int getNumReadyFrames();
    int getNumPrecachedFrames() const { return mPrecache; }

    // Advances the clip's clock (called by the manager's update).
    void update(float timeIncrease);
    void play();
    void pause();
    bool isPaused();
    // Pauses, goes back to 0 and drops the queued frames; play starts over.
    void stop();
    // Seconds from the start of the current pass.
    float getTimePosition();

    // With auto-restart the clip goes back to the start at its end and is
    // never done.
    void setAutoRestart(bool value);
    bool getAutoRestart() const { return mAutoRestart; }
    // A clip without auto-restart whose last frame has been shown and whose
    // time has reached its duration.
    bool isDone();

    // Blocks until the queue is desiredCacheFactor full (0..1), the stream
    // has ended or maxWaitTime seconds have passed. Returns the fill reached.
    float waitForCache(float desiredCacheFactor = 0.5f, float maxWaitTime = 1.0f);

    // Installs another clock (an audio interface that follows its sound);
    // null goes back to the clip's own. An installed timer is not owned.
    void setTimer(TheoraTimer* timer);
    TheoraTimer* getTimer() { return mTimer; }
    // The clip owns the interface and deletes it before itself. The manager
    // gives one to a clip with sound when an audio interface factory is set;
    // its insertData is called on the worker thread.
    void setAudioInterface(TheoraAudioInterface* audio);
    TheoraAudioInterface* getAudioInterface() { return mAudio; }

private:
    friend class TheoraVideoManager;

    TheoraVideoClip(TheoraVideoManager* manager, std::unique_ptr<TheoraDataSource> source,
                    std::unique_ptr<TheoraStream> stream, TheoraOutputMode mode, int precache,
                    bool usePower2Stride);
    ~TheoraVideoClip();

    bool isDue(const TheoraVideoFrame* frame) const;
    void recycleLocked(TheoraVideoFrame* frame);

    // Worker side, called by the manager's thread without the lock held.
    bool decodeInto(TheoraVideoFrame* frame, bool rewind);
    // Hands the sound decoded with the last frame to the audio interface;
    // with the lock held, so that sound from before a stop is never played.
    void deliverAudioLocked();

    TheoraVideoManager* mManager;
    std::mutex& mLock;                 // the manager's lock guards the fields marked "shared"
    std::condition_variable& mChanged; // the manager's signal for queue changes

    std::unique_ptr<TheoraDataSource> mSource;
    std::unique_ptr<TheoraStream> mStream; // worker only after creation
    std::unique_ptr<TheoraTimer> mDefaultTimer;
    TheoraTimer* mTimer;
    TheoraAudioInterface* mAudio = nullptr;

    std::string mName;
    int mWidth;
    int mHeight;
    int mStride;
    TheoraOutputMode mOutputMode;
    float mFps;
    float mFrameDuration;
    float mDuration;
    long mNumFrames;
    int mPrecache;
    bool mAutoRestart = false;

    // Main thread only.
    uint32_t mIteration = 0;
    TheoraVideoFrame* mShown = nullptr;

    // Shared.
    std::vector<std::unique_ptr<TheoraVideoFrame>> mFrames;
    std::deque<TheoraVideoFrame*> mReady;
    std::vector<TheoraVideoFrame*> mFree;
    uint32_t mEpoch = 0;
    bool mRestartPending = false;
    bool mEndOfStream = false;
    bool mBusy = false;
    bool mAutoRestartShared = false;
    bool mDead = false; // a rewind gave no frame: nothing more to decode

    // Worker only.
    uint32_t mDecodeIteration = 0;
    std::vector<float> mPendingAudio;
};
