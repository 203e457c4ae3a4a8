/*
 * Plays one clip by moving frames round between mFree, mReady and mShown. The manager's worker
 * takes a free frame, fills it through decodeInto and queues it; getNextFrame moves due frames on
 * to mShown, and replaced ones return to mFree. Two counters keep both threads in step: mIteration
 * against mDecodeIteration tells loop passes apart, and mEpoch marks work begun before a stop.
 * Queue changes happen under the manager's mutex and are signalled through mChanged, which wakes
 * the worker and waitForCache.
 */
#include "theora/TheoraVideoClip.h"

#include "theora/TheoraAudioInterface.h"
#include "theora/TheoraDataSource.h"
#include "theora/TheoraStream.h"
#include "theora/TheoraTimer.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// 640 gives 1024, 512 stays 512, and anything up to 1 gives 1.
int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
} // namespace

// Members are initialised in the order the class declares them, and some read earlier ones: mName
// needs mSource, mStride needs mWidth. Keep that order when adding fields.
TheoraVideoClip::TheoraVideoClip(TheoraVideoManager* manager, std::unique_ptr<TheoraDataSource> source,
                                 std::unique_ptr<TheoraStream> stream, TheoraOutputMode mode, int precache,
                                 bool usePower2Stride)
    : mManager(manager), mLock(manager->mLock), mChanged(manager->mChanged), mSource(std::move(source)),
      mStream(std::move(stream)), mDefaultTimer(std::make_unique<TheoraTimer>()), mTimer(mDefaultTimer.get()),
      mName(mSource->repr()), mWidth(mStream->getWidth()), mHeight(mStream->getHeight()),
      mStride(usePower2Stride ? NextPowerOfTwo(mWidth) : mWidth), mOutputMode(mode),
      mFps(static_cast<float>(mStream->getFps())),
      mFrameDuration(static_cast<float>(1.0 / mStream->getFps())),
      mDuration(static_cast<float>(mStream->getDuration())), mNumFrames(mStream->getNumFrames()),
      mPrecache(precache)
{
    // Queued frames, the one being shown and the one being decoded.
    for (int i = 0; i < mPrecache + 2; ++i)
    {
        mFrames.push_back(std::make_unique<TheoraVideoFrame>(mWidth, mHeight, mStride, mode));
        mFree.push_back(mFrames.back().get());
    }
}

// setAudioInterface takes the manager's lock, so a clip must not be deleted by a thread that holds
// it.
TheoraVideoClip::~TheoraVideoClip()
{
    setAudioInterface(nullptr);
}

// Sound is taken even when no frame came out, since the pages read on the way to the end may hold
// some. At 25 frames a second, index 50 is stamped 2.0 seconds.
bool TheoraVideoClip::decodeInto(TheoraVideoFrame* frame, bool rewind)
{
    if (rewind && !mStream->rewind())
        return false;
    long index = 0;
    const bool decoded = mStream->decodeFrame(frame->getBuffer(), mStride, mOutputMode, index);
    mStream->takeAudio(mPendingAudio);
    if (!decoded)
        return false;
    frame->mFrameNumber = index;
    frame->mTimeToDisplay = static_cast<float>(index) * mFrameDuration;
    frame->mIteration = mDecodeIteration;
    return true;
}

// The pass is compared before the time: with mIteration at 1, a frame of pass 0 is due at once and
// one of pass 2 has to wait, whatever their times.
bool TheoraVideoClip::isDue(const TheoraVideoFrame* frame) const
{
    if (frame->mIteration != mIteration)
        return frame->mIteration < mIteration;
    // A frame is due a hair early so that sums of float steps that should
    // reach its time do not miss it by a rounding error.
    constexpr float kSlack = 1e-4f;
    return frame->mTimeToDisplay <= mTimer->getTime() + kSlack;
}

void TheoraVideoClip::recycleLocked(TheoraVideoFrame* frame)
{
    mFree.push_back(frame);
}

// With frames at 0, 0.04, 0.08 and 0.12 and the clock at 0.10, the first two are recycled and the
// third is returned. When nothing new is due, the frame already shown is returned again.
TheoraVideoFrame* TheoraVideoClip::getNextFrame()
{
    std::lock_guard<std::mutex> lock(mLock);
    TheoraVideoFrame* newest = nullptr;
    while (!mReady.empty() && isDue(mReady.front()))
    {
        if (newest)
            recycleLocked(newest);
        newest = mReady.front();
        mReady.pop_front();
    }
    if (newest)
    {
        if (mShown)
            recycleLocked(mShown);
        mShown = newest;
        // The worker may be waiting for a free frame or for room in the queue.
        mChanged.notify_all();
    }
    return mShown;
}

void TheoraVideoClip::popFrame()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!mShown)
        return;
    recycleLocked(mShown);
    mShown = nullptr;
    mChanged.notify_all();
}

int TheoraVideoClip::getNumReadyFrames()
{
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mReady.size());
}

void TheoraVideoClip::update(float timeIncrease)
{
    mTimer->update(timeIncrease);
    // A duration of 0 means it is unknown; the clock then runs on without wrapping, and the
    // division below is avoided.
    if (!mAutoRestart || mDuration <= 0.0f)
        return;
    float t = mTimer->getTime();
    if (t < mDuration)
        return;
    // One pass or many may have gone by in a long step.
    const float passes = std::floor(t / mDuration);
    // With a duration of 5 and the clock at 12.5, two passes are added and the clock goes to 2.5.
    // Queued frames of the skipped passes then count as due and are dropped by getNextFrame.
    mIteration += static_cast<uint32_t>(passes);
    mTimer->seek(t - passes * mDuration);
}

void TheoraVideoClip::play()
{
    mTimer->play();
}

void TheoraVideoClip::pause()
{
    mTimer->pause();
}

bool TheoraVideoClip::isPaused()
{
    return mTimer->isPaused();
}

// mShown is left alone, so the last picture stays until a new frame is due. mIteration returns to
// 0 to match the worker, which resets its own count on the restart.
void TheoraVideoClip::stop()
{
    mTimer->pause();
    mTimer->seek(0.0f);
    mIteration = 0;
    std::lock_guard<std::mutex> lock(mLock);
    for (TheoraVideoFrame* frame : mReady)
        recycleLocked(frame);
    mReady.clear();
    // A frame being decoded right now is in neither queue; the changed epoch makes the worker
    // discard it.
    ++mEpoch;
    mRestartPending = true;
    mEndOfStream = false;
    mChanged.notify_all();
}

float TheoraVideoClip::getTimePosition()
{
    const float t = mTimer->getTime();
    return mDuration > 0.0f ? std::min(t, mDuration) : t;
}

// mAutoRestart is read on the calling thread without the lock, the shared copy by the worker under
// it. The signal wakes a worker that has nothing to do because the stream had ended.
void TheoraVideoClip::setAutoRestart(bool value)
{
    mAutoRestart = value;
    std::lock_guard<std::mutex> lock(mLock);
    mAutoRestartShared = value;
    mChanged.notify_all();
}

bool TheoraVideoClip::isDone()
{
    if (mAutoRestart)
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    // With an unknown duration of 0, the time test passes from the start, so the stream's end and
    // the empty queue decide.
    return mEndOfStream && !mRestartPending && mReady.empty() && mTimer->getTime() >= mDuration;
}

float TheoraVideoClip::waitForCache(float desiredCacheFactor, float maxWaitTime)
{
    const float factor = std::clamp(desiredCacheFactor, 0.0f, 1.0f);
    // Rounded up: half of 5 frames asks for 3. A factor of 0 asks for none and returns at once.
    const size_t wanted = static_cast<size_t>(std::ceil(factor * static_cast<float>(mPrecache)));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<float>(std::max(0.0f, maxWaitTime));
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait_until(lock, deadline,
                        [&]
                        {
                            // A looping clip's stream goes on after its end.
                            const bool ended =
                                (mEndOfStream && !mRestartPending && !mAutoRestartShared) || mDead;
                            return mReady.size() >= wanted || ended || mManager->mQuit;
                        });
    return static_cast<float>(mReady.size()) / static_cast<float>(mPrecache);
}

void TheoraVideoClip::setTimer(TheoraTimer* timer)
{
    mTimer = timer ? timer : mDefaultTimer.get();
}

// The count passed on is of single floats over all channels. insertData runs under the lock, so
// calling a clip method that takes it would deadlock.
void TheoraVideoClip::deliverAudioLocked()
{
    if (mAudio && !mPendingAudio.empty())
        mAudio->insertData(mPendingAudio.data(), static_cast<int>(mPendingAudio.size()));
    mPendingAudio.clear();
}

// Setting the same interface again returns early, or it would be deleted while in use. The swap
// waits for any insertData in progress, and later deliveries see the new pointer, so the old one
// can be deleted outside the lock.
void TheoraVideoClip::setAudioInterface(TheoraAudioInterface* audio)
{
    TheoraAudioInterface* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (audio == mAudio)
            return;
        old = mAudio;
        mAudio = audio;
    }
    // An interface that was also the clock must not be read after it goes.
    if (old && mTimer == dynamic_cast<TheoraTimer*>(old))
        mTimer = mDefaultTimer.get();
    delete old;
}
