#pragma once

#include "theora/TheoraOutputMode.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoClip;

// Owns every clip and the decoding worker that fills their frame queues. The
// worker only reads data sources and writes frame memory; it makes no GL
// call. Destroying the manager stops and joins the worker and destroys the
// clips still alive.
class TheoraVideoManager
{
public:
    // One worker is all this manager runs; a larger count is taken as 1.
    explicit TheoraVideoManager(int numWorkerThreads = 1);
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    // Reads the headers, the duration and the first frame on the calling
    // thread. Takes ownership of the source; returns null (deleting the
    // source) when it holds no Theora stream. numPrecachedOverride 0 keeps
    // the default queue length.
    TheoraVideoClip* createVideoClip(TheoraDataSource* source, TheoraOutputMode outputMode = TH_RGB,
                                     int numPrecachedOverride = 0, bool usePower2Stride = false);
    // Waits until the worker is out of the clip, then frees it. Null is ignored.
    void destroyVideoClip(TheoraVideoClip* clip);
    // Advances the clock of every clip.
    void update(float timeIncrease);

    int getNumWorkerThreads() const { return 1; }
    // The factory is not owned and must outlive the clips made while it is
    // set. Clips made with it decode their first Vorbis stream and hand it to
    // an audio interface of their own; with none, clips play without sound.
    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { mAudioFactory = factory; }
    TheoraAudioInterfaceFactory* getAudioInterfaceFactory() const { return mAudioFactory; }

    static constexpr int kDefaultPrecache = 4;

private:
    friend class TheoraVideoClip;

    void workerMain();
    TheoraVideoClip* pickWorkLocked(bool& rewind);

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<TheoraVideoClip*> mClips;
    size_t mNextClip = 0;
    bool mQuit = false;
    TheoraAudioInterfaceFactory* mAudioFactory = nullptr;
    std::thread mWorker;
};
