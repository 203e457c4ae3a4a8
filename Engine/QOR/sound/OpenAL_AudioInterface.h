#pragma once
#include "theora/TheoraAudioInterface.h"
#include "theora/TheoraTimer.h"

#include <AL/al.h>
#include <cstdint>
#include <mutex>
#include <queue>

namespace QOR
{
// The sound of one video clip through OpenAL, and the clip's clock: the time
// is what OpenAL has finished playing, so the picture follows the sound.
// Installs itself as the clip's timer; the clip owns and deletes it. Its
// source is its own, made outside the sound manager's pool. insertData runs
// on the video worker thread, everything else on the main thread.
class OpenAL_AudioInterface : public TheoraAudioInterface, public TheoraTimer
{
public:
    OpenAL_AudioInterface(TheoraVideoClip* owner, int nChannels, int freq);
    ~OpenAL_AudioInterface() override;
    OpenAL_AudioInterface(const OpenAL_AudioInterface&) = delete;
    OpenAL_AudioInterface& operator=(const OpenAL_AudioInterface&) = delete;

    // Interleaved floats of the clip's channel count; only the first two
    // channels of a wider clip are kept.
    void insertData(float* samples, int count) override;

    void update(float timeIncrease) override;
    void pause() override;
    void play() override;
    void seek(float time) override;

    ALuint GetSource() const { return m_Source; }
    int GetSampleCount();
    int16_t GetStagedSample(int index);
    size_t GetQueuedBufferCount();

private:
    struct QueuedBuffer
    {
        ALuint name = 0;
        int frames = 0;
    };

    void FlushLocked();

    int m_ClipChannels;
    int m_BufferCapacity;
    int m_SampleCount = 0;
    std::queue<QueuedBuffer> m_BufferQueue;
    int16_t* m_Staging;
    ALuint m_Source = 0;
    int m_PlayedFrames = 0;
    // The worker's insertData and the main thread's calls share the staging
    // buffer and the queue.
    std::mutex m_Lock;
};
} // namespace QOR
