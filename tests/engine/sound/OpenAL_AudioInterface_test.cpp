/*
 * Checks the sound side of a Theora clip. Float samples enter through insertData, become 16-bit
 * samples in a staging buffer and move on to the OpenAL queue a tenth of a second at a time. The
 * same object is the clip's timer: update advances it by the buffers that OpenAL has finished. The
 * sound manager must be initialised before an interface is made, since it opens the device and
 * context.
 */
#include "QOR/sound/OpenAL_AudioInterface.h"
#include "QOR/sound/OpenAL_AudioInterfaceFactory.h"

#include "SoundTestUtil.h"
#include "support/TheoraFixture.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoManager.h"

#include <memory>

using namespace QOR;
using namespace soundtest;

namespace
{
// A real clip of 0.5 s stands in for one that carries sound; only its
// duration and its timer are used.
class OpenALAudioInterfaceTest : public ::testing::Test
{
protected:
    // Declared before the video manager and so destroyed after it, which keeps the context alive
    // while the clip's interface lets go of its source.
    CSoundManager sound; // the OpenAL context
    std::unique_ptr<TheoraVideoManager> videos;
    TheoraVideoClip* clip = nullptr;

    void SetUp() override
    {
        sound.Init();
        ASSERT_NE(sound.GetDevice(), nullptr);
        videos = std::make_unique<TheoraVideoManager>(1);
        qortest::TheoraClipSpec spec;
        spec.frames = 15;
        clip = videos->createVideoClip(new qortest::TheoraBufferSource(qortest::EncodeTheoraClip(spec)));
        ASSERT_NE(clip, nullptr);
        ASSERT_FLOAT_EQ(clip->getDuration(), 0.5f);
    }

    // The clip owns the interface from here on.
    OpenAL_AudioInterface* Make(int channels, int frequency)
    {
        OpenAL_AudioInterfaceFactory factory;
        // The factory returns a base pointer; the cast gives access to the members that the tests
        // inspect.
        auto* made = dynamic_cast<OpenAL_AudioInterface*>(factory.createInstance(clip, channels, frequency));
        clip->setAudioInterface(made);
        return made;
    }
};
} // namespace

TEST_F(OpenALAudioInterfaceTest, FactoryMakesTheClipsClockWithItsOwnSource)
{
    const int freeBefore = sound.GetFreeSourceCount();
    OpenAL_AudioInterface* audio = Make(1, 1000);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(clip->getTimer(), static_cast<TheoraTimer*>(audio));
    EXPECT_NE(audio->GetSource(), 0u);
    // The count has not moved, so the source is the interface's own and not one from the manager's
    // pool.
    EXPECT_EQ(sound.GetFreeSourceCount(), freeBefore);
    clip->setAudioInterface(nullptr);
    // Without an interface the clip falls back to another timer, which starts at 0.
    EXPECT_NE(clip->getTimer(), nullptr);
    EXPECT_FLOAT_EQ(clip->getTimer()->getTime(), 0.0f);
}

TEST_F(OpenALAudioInterfaceTest, SamplesAreClampedAndTruncatedIntoTheStagingBuffer)
{
    OpenAL_AudioInterface* audio = Make(1, 1000);
    float samples[] = {0.5f, -0.5f, 2.0f, -3.0f, 1e-5f, -1.0f, 0.99999f};
    // Samples are clamped to -1..1, multiplied by 32767 and cut towards zero. So 0.5 gives 16383.5
    // and then 16383, 2.0 gives 32767, and -3.0 gives -32767, not -32768.
    const int16_t expected[] = {16383, -16383, 32767, -32767, 0, -32767, 32766};
    audio->insertData(samples, 7);
    ASSERT_EQ(audio->GetSampleCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(audio->GetStagedSample(i), expected[i]) << i;
}

TEST_F(OpenALAudioInterfaceTest, EveryTenthOfASecondIsFlushedIntoAQueuedBuffer)
{
    struct Case
    {
        int channels, frequency, floats;
        size_t buffers;
        int staged;
    };
    // A tenth is frequency x channels / 10 samples (channels capped at 2).
    const Case cases[] = {
        {1, 1000, 99, 0, 99},   {1, 1000, 100, 1, 0}, {1, 1000, 101, 1, 1}, {1, 1000, 250, 2, 50},
        {2, 1000, 199, 0, 199}, {2, 1000, 400, 2, 0}, {6, 1000, 600, 1, 0}, {6, 1000, 606, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.floats << " floats");
        OpenAL_AudioInterface* audio = Make(c.channels, c.frequency);
        std::vector<float> samples(size_t(c.floats), 0.25f);
        audio->insertData(samples.data(), c.floats);
        EXPECT_EQ(audio->GetQueuedBufferCount(), c.buffers);
        EXPECT_EQ(audio->GetSampleCount(), c.staged);
        EXPECT_EQ(GetSourceInt(audio->GetSource(), AL_BUFFERS_QUEUED), int(c.buffers));
        EXPECT_EQ(IsSourcePlaying(audio->GetSource()), c.buffers > 0);
        clip->setAudioInterface(nullptr);
    }
}

TEST_F(OpenALAudioInterfaceTest, WiderClipsKeepTheirFirstTwoChannels)
{
    OpenAL_AudioInterface* audio = Make(6, 1000);
    std::vector<float> frames;
    // Each channel has its own level, 0.1 for the first up to 0.6 for the last, so a sample taken
    // from the wrong channel shows up. Three frames keep 6 samples, too few to be flushed.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 6; ++c)
            frames.push_back(0.1f * float(c + 1));
    audio->insertData(frames.data(), int(frames.size()));
    ASSERT_EQ(audio->GetSampleCount(), 6);
    for (int i = 0; i < 6; i += 2)
    {
        EXPECT_EQ(audio->GetStagedSample(i), int16_t(0.1f * 32767.0f));
        EXPECT_EQ(audio->GetStagedSample(i + 1), int16_t(0.2f * 32767.0f));
    }
}

TEST_F(OpenALAudioInterfaceTest, TheClockIsTheSoundPlayedCappedAtTheClipsDuration)
{
    OpenAL_AudioInterface* audio = Make(1, 1000);
    std::vector<float> second(1000, 0.25f); // ten buffers of 0.1 s
    audio->insertData(second.data(), 1000);
    audio->update(10.0f); // the step plays no part: only what OpenAL has played counts
    EXPECT_LT(audio->getTime(), 0.1f);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            audio->update(0.0f);
            return audio->getTime() >= 0.2f;
        }));
    const float time = audio->getTime();
    // Times ten, the clock must be a whole number: 0.2 gives 2 and passes, while 0.25 would give
    // 2.5 against 3.
    EXPECT_FLOAT_EQ(time * 10.0f, float(int(time * 10.0f + 0.5f))); // whole buffers only
    EXPECT_LT(audio->GetQueuedBufferCount(), 10u);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            audio->update(0.0f);
            return audio->GetQueuedBufferCount() == 0;
        }));
    // Ten finished buffers add up to 1.0 s, but the clip lasts only 0.5 s.
    EXPECT_FLOAT_EQ(audio->getTime(), 0.5f);
}

TEST_F(OpenALAudioInterfaceTest, SeekDropsQueuedSoundAndRestartsTheClockThere)
{
    OpenAL_AudioInterface* audio = Make(2, 1000);
    // Two buffers of 200 samples and 50 left in staging, so the seek has both places to clear.
    std::vector<float> samples(450, 0.25f);
    audio->insertData(samples.data(), 450);
    ASSERT_EQ(audio->GetQueuedBufferCount(), 2u);
    audio->seek(0.25f);
    EXPECT_FLOAT_EQ(audio->getTime(), 0.25f);
    EXPECT_EQ(audio->GetQueuedBufferCount(), 0u);
    EXPECT_EQ(audio->GetSampleCount(), 0);
    EXPECT_EQ(GetSourceInt(audio->GetSource(), AL_BUFFERS_QUEUED), 0);
    audio->insertData(samples.data(), 200);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            audio->update(0.0f);
            return audio->GetQueuedBufferCount() == 0;
        }));
    // The 200 samples are 100 stereo frames, or 0.1 s, counted on from the seek target: 0.25 + 0.1
    // = 0.35.
    EXPECT_NEAR(audio->getTime(), 0.35f, 1e-5);
}

TEST_F(OpenALAudioInterfaceTest, PauseAndPlayMoveTheSourceAndTheTimer)
{
    OpenAL_AudioInterface* audio = Make(1, 1000);
    std::vector<float> second(1000, 0.25f);
    // Enough sound to be still playing at the pause, because OpenAL ignores a pause on a source
    // that is not playing.
    audio->insertData(second.data(), 1000);
    audio->pause();
    EXPECT_TRUE(audio->isPaused());
    EXPECT_EQ(GetSourceInt(audio->GetSource(), AL_SOURCE_STATE), AL_PAUSED);
    audio->play();
    EXPECT_FALSE(audio->isPaused());
    EXPECT_TRUE(IsSourcePlaying(audio->GetSource()));
}
