/*
 * Follows a clip's sound from the decoder to an audio interface. The manager asks a
 * RecordingFactory for an interface while it creates a clip with sound; the clip then feeds
 * samples to that RecordingAudio from the worker thread, and the test reads them back under its
 * lock. PlayToTheEnd moves the clock, and TonePeriods measures the pitch of what arrived. Clips
 * without sound get no interface, and clips without a factory must still play to their end.
 */
#include "support/TheoraFixture.h"
#include "theora/TheoraAudioInterface.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

using namespace qortest;

namespace
{
// Keeps what the clip hands over; insertData comes from the worker thread.
class RecordingAudio : public TheoraAudioInterface
{
public:
    // The counter belongs to the factory and is changed again in the destructor, so the factory
    // must outlive this object.
    RecordingAudio(TheoraVideoClip* clip, int channels, int rate, std::atomic<int>* alive)
        : TheoraAudioInterface(clip, channels, rate), m_Alive(alive)
    {
        ++*m_Alive;
    }
    ~RecordingAudio() override { --*m_Alive; }
    // count is the number of floats over all channels, not of frames, so lengths in seconds divide
    // by the channel count as well as the rate.
    void insertData(float* samples, int count) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Samples.insert(m_Samples.end(), samples, samples + count);
    }
    // Returns a copy, so the caller can go through it without the lock while the worker may still
    // append.
    std::vector<float> Samples()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Samples;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Samples.clear();
    }

private:
    std::mutex m_Lock;
    std::vector<float> m_Samples;
    std::atomic<int>* m_Alive;
};

// last is only borrowed: the clip deletes its interface, so the pointer is dead once that clip is
// destroyed.
class RecordingFactory : public TheoraAudioInterfaceFactory
{
public:
    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int rate) override
    {
        last = new RecordingAudio(owner, channels, rate, &alive);
        return last;
    }
    RecordingAudio* last = nullptr;
    std::atomic<int> alive{0};
};

// Takes each frame that is due and moves the clock by 1/30 s. The cap of 1000 turns ends the loop
// even if the clip never finishes, so callers check the outcome themselves.
void PlayToTheEnd(TheoraVideoClip* clip)
{
    for (int i = 0; i < 1000 && !clip->isDone(); ++i)
    {
        clip->waitForCache(1.0f, 2.0f);
        if (clip->getNextFrame())
            clip->popFrame();
        clip->update(1.0f / 30.0f);
    }
}

// Frames from the start up to the first sample that rises through zero twice.
double TonePeriods(const std::vector<float>& samples, int channels, int rate)
{
    // Counts the upward zero crossings of the first channel and divides by the length in seconds,
    // which gives hertz: 220 crossings in half a second are 440. There must be at least one frame
    // of samples, as their length is the divisor.
    int crossings = 0;
    // Starts at the second frame, because each step looks back one frame in the same channel.
    for (size_t i = static_cast<size_t>(channels); i < samples.size(); i += static_cast<size_t>(channels))
        if (samples[i - static_cast<size_t>(channels)] < 0.0f && samples[i] >= 0.0f)
            ++crossings;
    const double seconds = double(samples.size() / static_cast<size_t>(channels)) / rate;
    return crossings / seconds;
}
} // namespace

TEST(TheoraClipSound, FactoryGivesEachClipWithSoundAnInterfaceFedTheWholeTone)
{
    // Declared outside the manager's block, so it outlives the clips whose interfaces count in
    // alive.
    RecordingFactory factory;
    {
        TheoraVideoManager manager;
        // Must come before createVideoClip, which is when the interface is made.
        manager.setAudioInterfaceFactory(&factory);
        TheoraClipSpec spec;
        spec.frames = 15; // half a second
        spec.audioChannels = 2;
        spec.audioRate = 22050;
        TheoraVideoClip* clip = manager.createVideoClip(new TheoraBufferSource(EncodeTheoraClip(spec)));
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(factory.last, nullptr);
        EXPECT_EQ(clip->getAudioInterface(), factory.last);
        EXPECT_EQ(factory.last->getNumChannels(), 2);
        EXPECT_EQ(factory.last->getFrequency(), 22050);
        EXPECT_EQ(factory.last->getClip(), clip);
        ASSERT_NE(clip->getNextFrame(), nullptr) << "the picture is decoded as before";

        PlayToTheEnd(clip);
        const std::vector<float> samples = factory.last->Samples();
        // Half a second is 11025 frames, or 22050 floats in two channels.
        const double seconds = double(samples.size()) / 2.0 / 22050.0;
        EXPECT_NEAR(seconds, 0.5, 0.05);
        EXPECT_NEAR(TonePeriods(samples, 2, 22050), 440.0, 25.0);

        // Stopped and played again, the sound comes again from the start.
        factory.last->Forget();
        clip->stop();
        clip->play();
        PlayToTheEnd(clip);
        EXPECT_NEAR(double(factory.last->Samples().size()) / 2.0 / 22050.0, 0.5, 0.05);

        TheoraClipSpec silent;
        // Cleared so that a new interface would show. The first one still belongs to its clip.
        factory.last = nullptr;
        TheoraVideoClip* quiet = manager.createVideoClip(new TheoraBufferSource(EncodeTheoraClip(silent)));
        ASSERT_NE(quiet, nullptr);
        EXPECT_EQ(factory.last, nullptr) << "no interface for a clip without sound";
        manager.destroyVideoClip(clip);
        EXPECT_EQ(factory.alive, 0) << "the clip deletes its interface";
    }
}

TEST(TheoraClipSound, WithoutAFactoryTheSoundIsSkipped)
{
    TheoraVideoManager manager;
    TheoraClipSpec spec;
    spec.frames = 6;
    spec.audioChannels = 1;
    TheoraVideoClip* clip = manager.createVideoClip(new TheoraBufferSource(EncodeTheoraClip(spec)));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getAudioInterface(), nullptr);
    EXPECT_FLOAT_EQ(clip->getDuration(), 6.0f / 30.0f);
    // With nothing to take the sound, playback must still reach the end and not wait on it.
    PlayToTheEnd(clip);
    EXPECT_TRUE(clip->isDone());
    manager.destroyVideoClip(clip);
}
