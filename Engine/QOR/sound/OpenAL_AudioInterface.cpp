/*
 * Turns a clip's decoded floats into 16-bit buffers queued on one OpenAL source, and derives the
 * clip's time from the buffers that source has finished. insertData stages samples and flushes
 * them every tenth of a second, update retires finished buffers and counts their frames, and seek
 * empties the queue and restarts the count at the new time. m_BufferQueue has to mirror the order
 * of buffers on the source.
 */
#include "QOR/sound/OpenAL_AudioInterface.h"

#include "QOR/sound/ALSource.h"
#include "theora/TheoraVideoClip.h"

#include <algorithm>
#include <vector>

namespace QOR
{
OpenAL_AudioInterface::OpenAL_AudioInterface(TheoraVideoClip* owner, int nChannels, int freq)
    : TheoraAudioInterface(owner, nChannels, freq), TheoraTimer(), m_ClipChannels(nChannels)
{
    // FlushLocked only knows mono and stereo formats; m_ClipChannels keeps the real count, which
    // insertData needs to step through the frames.
    if (mNumChannels > 2)
        mNumChannels = 2;
    // Counted in samples, not bytes: 44100 Hz stereo gives 176400, or two seconds.
    m_BufferCapacity = std::max(0, mFreq * mNumChannels * 2);
    m_Staging = new int16_t[size_t(m_BufferCapacity)];
    alGenSources(1, &m_Source);
    if (mClip)
        mClip->setTimer(this);
}

OpenAL_AudioInterface::~OpenAL_AudioInterface()
{
    // A timer installed on the clip since then is left in place.
    if (mClip && mClip->getTimer() == static_cast<TheoraTimer*>(this))
        mClip->setTimer(nullptr);
    delete[] m_Staging;
    // The source goes before its buffers, as OpenAL refuses to delete a buffer still attached to a
    // source.
    alSourcei(m_Source, AL_BUFFER, 0);
    alDeleteSources(1, &m_Source);
    while (!m_BufferQueue.empty())
    {
        alDeleteBuffers(1, &m_BufferQueue.front().name);
        m_BufferQueue.pop();
    }
}

void OpenAL_AudioInterface::insertData(float* samples, int count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<float> firstTwo;
    if (m_ClipChannels > 2)
    {
        // With 6 channels and 12 samples there are 2 frames; samples 0, 1, 6 and 7 are kept and
        // count becomes 4.
        const int frames = count / m_ClipChannels;
        firstTwo.resize(size_t(count) * 2 / size_t(m_ClipChannels) + 16);
        for (int f = 0; f < frames; ++f)
        {
            firstTwo[size_t(f) * 2] = samples[size_t(f) * size_t(m_ClipChannels)];
            firstTwo[size_t(f) * 2 + 1] = samples[size_t(f) * size_t(m_ClipChannels) + 1];
        }
        samples = firstTwo.data();
        count = frames * 2;
    }
    // 8820 samples for 44100 Hz stereo. What is left short of a tenth stays staged for the next
    // call.
    const int tenth = mFreq * mNumChannels / 10;
    for (int i = 0; i < count; ++i)
    {
        if (m_SampleCount < m_BufferCapacity)
        {
            const float v = std::clamp(samples[i], -1.0f, 1.0f);
            // Clamped first, since a louder sample would not fit in 16 bits; 1.0 becomes 32767.
            m_Staging[m_SampleCount++] = int16_t(v * 32767.0f);
        }
        if (m_SampleCount == tenth)
            FlushLocked();
    }
}

// The caller must hold m_Lock; the mutex is not recursive, so it cannot be taken again here.
void OpenAL_AudioInterface::FlushLocked()
{
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so the staging array can be refilled at once.
    alBufferData(buffer, mNumChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_Staging,
                 ALsizei(m_SampleCount * 2), mFreq);
    alSourceQueueBuffers(m_Source, 1, &buffer);
    m_BufferQueue.push(QueuedBuffer{buffer, m_SampleCount / mNumChannels});
    m_SampleCount = 0;
    // A source that has played all its buffers stops by itself and needs starting again.
    if (!IsSourcePlaying(m_Source))
        alSourcePlay(m_Source);
}

void OpenAL_AudioInterface::update(float)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ALint processed = GetSourceInt(m_Source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0 && !m_BufferQueue.empty())
    {
        QueuedBuffer done = m_BufferQueue.front();
        m_BufferQueue.pop();
        m_PlayedFrames += done.frames;
        // OpenAL finishes buffers in queue order, so the front name is the one to remove. It must
        // be unqueued before it can be deleted.
        alSourceUnqueueBuffers(m_Source, 1, &done.name);
        alDeleteBuffers(1, &done.name);
    }
    // Ten finished buffers of 4410 frames at 44100 Hz give 1.0 second. The time moves on only as
    // whole buffers finish.
    float time = mFreq > 0 ? float(m_PlayedFrames) / float(mFreq) : 0.0f;
    if (mClip)
        time = std::min(time, mClip->getDuration());
    mTime = time;
}

void OpenAL_AudioInterface::pause()
{
    alSourcePause(m_Source);
    TheoraTimer::pause();
}

void OpenAL_AudioInterface::play()
{
    alSourcePlay(m_Source);
    TheoraTimer::play();
}

void OpenAL_AudioInterface::seek(float time)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Stopping marks every queued buffer as processed; OpenAL does not unqueue one that is still
    // pending.
    alSourceStop(m_Source);
    while (!m_BufferQueue.empty())
    {
        ALuint name = m_BufferQueue.front().name;
        m_BufferQueue.pop();
        alSourceUnqueueBuffers(m_Source, 1, &name);
        alDeleteBuffers(1, &name);
    }
    m_SampleCount = 0;
    mTime = time;
    // Lets update count on from the new position: 2.5 seconds at 44100 Hz is 110250 frames.
    m_PlayedFrames = int(float(mFreq) * time);
}

int OpenAL_AudioInterface::GetSampleCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SampleCount;
}

int16_t OpenAL_AudioInterface::GetStagedSample(int index)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return index >= 0 && index < m_SampleCount ? m_Staging[index] : 0;
}

size_t OpenAL_AudioInterface::GetQueuedBufferCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BufferQueue.size();
}
} // namespace QOR
