/*
 * Owns the clips and the single worker thread that decodes for them all. createVideoClip opens a
 * stream and decodes its first frame on the calling thread, then adds the clip to mClips, where
 * the worker finds it. The worker repeatedly picks a clip under mLock, decodes with the lock
 * released and takes it again to file the result. mBusy and mEpoch cover that unlocked stretch:
 * the first holds back destruction, the second exposes a stop. Changes that may give the worker
 * something to do are followed by a signal on mChanged.
 */
#include "theora/TheoraVideoManager.h"

#include "theora/TheoraAudioInterface.h"
#include "theora/TheoraDataSource.h"
#include "theora/TheoraStream.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"

#include <algorithm>
#include <memory>

// The thread may run before the constructor returns, so the members workerMain uses must be
// initialised before mWorker. The requested thread count is ignored.
TheoraVideoManager::TheoraVideoManager(int /*numWorkerThreads*/) : mWorker([this] { workerMain(); }) {}

// The flag is set under the lock so that the worker cannot miss the signal between testing it and
// waiting. Clips are deleted only after the join, when nothing decodes into them.
TheoraVideoManager::~TheoraVideoManager()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mQuit = true;
        mChanged.notify_all();
    }
    mWorker.join();
    for (TheoraVideoClip* clip : mClips)
        delete clip;
    mClips.clear();
}

TheoraVideoClip* TheoraVideoManager::createVideoClip(TheoraDataSource* source, TheoraOutputMode outputMode,
                                                     int numPrecachedOverride, bool usePower2Stride)
{
    if (!source)
        return nullptr;
    // Taken over before anything can fail, so each early return deletes the source. The stream is
    // declared later and therefore destroyed first, while its source still exists.
    std::unique_ptr<TheoraDataSource> owned(source);
    auto stream = std::make_unique<TheoraStream>(source, mAudioFactory != nullptr);
    if (!stream->open())
        return nullptr;
    if (outputMode != TH_RGBA && outputMode != TH_BGRA)
        outputMode = TH_RGB;
    const int precache = numPrecachedOverride > 0 ? numPrecachedOverride : kDefaultPrecache;
    // Read now, because the stream is moved into the clip below.
    const bool hasAudio = stream->hasAudio();
    const int channels = stream->getAudioChannels();
    const int rate = stream->getAudioRate();
    auto* clip =
        new TheoraVideoClip(this, std::move(owned), std::move(stream), outputMode, precache, usePower2Stride);
    if (hasAudio && mAudioFactory)
        clip->mAudio = mAudioFactory->createInstance(clip, channels, rate);

    // The clip is not known to the worker yet, so its queue is ours alone.
    TheoraVideoFrame* first = clip->mFree.back();
    clip->mFree.pop_back();
    // Decoding here gives the new clip a picture at time 0 and refuses a stream without one
    // decodable frame.
    if (!clip->decodeInto(first, false))
    {
        delete clip;
        return nullptr;
    }
    clip->mReady.push_back(first);

    std::lock_guard<std::mutex> lock(mLock);
    clip->deliverAudioLocked();
    mClips.push_back(clip);
    mChanged.notify_all();
    return clip;
}

// A pointer not in the list is ignored, so destroying a clip twice does nothing unless a new clip
// has the same address.
void TheoraVideoManager::destroyVideoClip(TheoraVideoClip* clip)
{
    if (!clip)
        return;
    {
        std::unique_lock<std::mutex> lock(mLock);
        auto it = std::find(mClips.begin(), mClips.end(), clip);
        if (it == mClips.end())
            return;
        // Erased before the wait, so the worker cannot pick the clip again while the wait releases
        // the lock.
        mClips.erase(it);
        mChanged.wait(lock, [clip] { return !clip->mBusy; });
    }
    delete clip;
}

void TheoraVideoManager::update(float timeIncrease)
{
    std::vector<TheoraVideoClip*> clips;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The clips are updated from a copy, without the lock, because their timers are virtual
        // and may run other code.
        clips = mClips;
    }
    for (TheoraVideoClip* clip : clips)
        clip->update(timeIncrease);
}

// Takes turns: with 3 clips and mNextClip at 2 the order is 2, 0, 1. The remainder also brings
// mNextClip back into range after clips were removed. An ended clip is picked again only if it
// loops or was stopped.
TheoraVideoClip* TheoraVideoManager::pickWorkLocked(bool& rewind)
{
    const size_t count = mClips.size();
    for (size_t i = 0; i < count; ++i)
    {
        const size_t at = (mNextClip + i) % count;
        TheoraVideoClip* clip = mClips[at];
        if (clip->mDead || clip->mFree.empty())
            continue;
        const bool wantsFrames = clip->mReady.size() < static_cast<size_t>(clip->mPrecache);
        if (clip->mRestartPending || (wantsFrames && (!clip->mEndOfStream || clip->mAutoRestartShared)))
        {
            rewind = clip->mRestartPending || clip->mEndOfStream;
            mNextClip = at + 1;
            return clip;
        }
    }
    return nullptr;
}

void TheoraVideoManager::workerMain()
{
    std::unique_lock<std::mutex> lock(mLock);
    while (!mQuit)
    {
        bool rewind = false;
        TheoraVideoClip* clip = pickWorkLocked(rewind);
        if (!clip)
        {
            // The lock is held from the search up to this wait, so a signal sent under it cannot
            // fall in between.
            mChanged.wait(lock);
            continue;
        }
        const bool restart = clip->mRestartPending;
        clip->mRestartPending = false;
        clip->mBusy = true;
        // Remembered to find out after decoding whether stop was called meanwhile.
        const uint32_t epoch = clip->mEpoch;
        TheoraVideoFrame* frame = clip->mFree.back();
        clip->mFree.pop_back();
        lock.unlock();

        // Only this thread touches the clip's stream and source from here.
        if (restart)
            clip->mDecodeIteration = 0;
        else if (rewind)
            ++clip->mDecodeIteration;
        const bool decoded = clip->decodeInto(frame, rewind);

        lock.lock();
        clip->mBusy = false;
        if (epoch != clip->mEpoch)
        {
            clip->mFree.push_back(frame); // stopped meanwhile: the frame and its sound are stale
            clip->mPendingAudio.clear();
        }
        else if (decoded)
        {
            clip->deliverAudioLocked();
            frame->mEpoch = epoch;
            clip->mReady.push_back(frame);
            // A looping clip that has just rewound is no longer at its end.
            clip->mEndOfStream = false;
        }
        else
        {
            clip->deliverAudioLocked(); // the sound after the last frame
            clip->mFree.push_back(frame);
            clip->mEndOfStream = true;
            // No frame even from the start: without this mark a looping clip would be rewound over
            // and over.
            if (rewind)
                clip->mDead = true;
        }
        // Wakes destroyVideoClip waiting for mBusy as well as waitForCache.
        mChanged.notify_all();
    }
}
