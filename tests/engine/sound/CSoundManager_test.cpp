/*
 * Exercises the sound manager and checks both its own answers and the OpenAL source behind a
 * sound. The tests load small lists from files held in memory and then play, pause and stop sounds
 * by name. Play borrows a source from the manager's pool; Stop, or the periodic check in Update
 * once a sound has ended, gives it back, so equal free and total counts mean that no sound holds
 * one. The last two tests build the manager without the fixture, one of them to stop a loader
 * thread midway.
 */
#include "SoundTestUtil.h"

#include <future>
#include <thread>

using namespace QOR;
using namespace soundtest;

namespace
{
class CSoundManagerTest : public SoundTest
{
};
} // namespace

TEST_F(CSoundManagerTest, InitReportsThePoolAndLeavesSourcesForVideoSound)
{
    EXPECT_GT(manager.GetSourceCount(), 0);
    EXPECT_EQ(initLog, "Info: Sound Buffers count: " + std::to_string(manager.GetSourceCount()) + "\n");
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());
    // A source made outside the pool, as the video sound output makes its own.
    alGetError();
    ALuint extra = 0;
    alGenSources(1, &extra);
    // The earlier alGetError call cleared any old error, so this one reports on alGenSources
    // alone.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_NE(extra, 0u);
    alDeleteSources(1, &extra);
}

TEST_F(CSoundManagerTest, SoundListAttributes)
{
    files.Add("a.ogg", Tone(0.1f));
    LoadList(R"(<sound name="plain" path="a.ogg"/>
                <sound name="full" path="a.ogg" volume="0.25" streamed="yes" looped="True" group="music"/>
                <sound name="empty_volume" path="a.ogg" volume="" streamed="0" looped="no"/>
                <sound name="wav" path="a.wav"/>
                <sound name="upper" path="a.OGG"/>
                <sound name="twice" path="a.ogg" volume="0.1"/>
                <sound name="twice" path="a.ogg" volume="0.9"/>
                <other name="ignored" path="a.ogg"/>)");
    struct Case
    {
        const char* name;
        bool loaded, streamed, looped;
        float volume;
        const char* group;
    };
    // A missing volume means 1, but an empty one means 0. Only "a.ogg" was added to the files, so
    // "wav" and "upper" are listed yet not loaded. Of two entries with the same name the later
    // wins: 0.9, not 0.1.
    const Case cases[] = {
        {"plain", true, false, false, 1.0f, ""},        {"full", true, true, true, 0.25f, "music"},
        {"empty_volume", true, false, false, 0.0f, ""}, {"wav", false, false, false, 1.0f, ""},
        {"upper", false, false, false, 1.0f, ""},       {"twice", true, false, false, 0.9f, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSound* sound = Sound(c.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->IsLoaded(), c.loaded);
        EXPECT_EQ(sound->IsStreamed(), c.streamed);
        EXPECT_EQ(sound->IsLooped(), c.looped);
        EXPECT_FLOAT_EQ(sound->GetVolume(), c.volume);
        EXPECT_EQ(sound->GetGroup(), c.group);
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(), 1.0f);
    }
    EXPECT_EQ(manager.GetSound("ignored"), nullptr);
    // Each list document taken from the file source has been given back.
    EXPECT_EQ(files.OutstandingXml(), 0);
}

TEST_F(CSoundManagerTest, GroupVolumeIsIgnoredBeforeLoadingAndScalesTheGroupAfter)
{
    files.Add("a.ogg", Tone(2.0f));
    manager.SetGroupVolume("sounds", 0.5f); // the profile's call before the list exists
    LoadList(R"(<sound name="click" path="a.ogg" volume="0.8" group="sounds" looped="1"/>
                <sound name="song" path="a.ogg" volume="0.8" group="music" looped="1"/>)");
    manager.Play("click");
    manager.Play("song");
    // Still 0.8 and not 0.4: the call made before the list existed was not remembered.
    EXPECT_NEAR(SourceFloat(Sound("click"), AL_GAIN), 0.8f, 1e-6);

    manager.SetGroupVolume("Sounds", 0.1f); // names match exactly
    manager.SetGroupVolume("sounds", 0.5f);
    // 0.8 * 0.5 = 0.4, applied to a source that is already playing. "song" belongs to another
    // group and keeps its 0.8.
    EXPECT_NEAR(SourceFloat(Sound("click"), AL_GAIN), 0.4f, 1e-6);
    EXPECT_NEAR(SourceFloat(Sound("song"), AL_GAIN), 0.8f, 1e-6);
    manager.Stop("click");
    manager.Play("click");
    // Playing again sets the gain anew, so the group's factor must be kept with the sound and not
    // just on the source.
    EXPECT_NEAR(SourceFloat(Sound("click"), AL_GAIN), 0.4f, 1e-6);
}

TEST_F(CSoundManagerTest, UnknownNamesDoNothing)
{
    files.Add("a.ogg", Tone(0.5f));
    LoadList(R"(<sound name="a" path="a.ogg"/>)");
    manager.Play("nope");
    manager.Pause("nope");
    manager.Stop("nope");
    EXPECT_FALSE(manager.IsPlaying("nope"));
    EXPECT_EQ(manager.GetSound("nope"), nullptr);
    // None of the calls above may have taken a source from the pool.
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());
}

TEST_F(CSoundManagerTest, PauseByNameAndPauseAllAreResumedTogether)
{
    files.Add("a.ogg", Tone(3.0f));
    files.Add("m.ogg", Tone(0.2f));
    LoadList(R"(<sound name="effect" path="a.ogg"/>
                <sound name="music" path="m.ogg" streamed="1" looped="1"/>
                <sound name="idle" path="a.ogg"/>)");
    manager.Play("effect");
    manager.Play("music");
    manager.Pause("effect");
    manager.Pause("idle"); // not playing: nothing to mark
    EXPECT_TRUE(Sound("effect")->IsPausedMarked());
    EXPECT_FALSE(Sound("idle")->IsPausedMarked());
    EXPECT_FALSE(manager.IsPlaying("effect"));
    manager.PauseAll();
    EXPECT_FALSE(manager.IsPlaying("music"));

    // Two checks fall due while both sounds are paused, and neither may take a paused sound for
    // one that has ended.
    manager.Update(0.5f);
    manager.Update(0.5f);
    // Pause and PauseAll leave the same mark, so one ResumeAll restarts both sounds and clears it.
    manager.ResumeAll();
    EXPECT_TRUE(manager.IsPlaying("effect"));
    EXPECT_TRUE(manager.IsPlaying("music"));
    EXPECT_FALSE(Sound("effect")->IsPausedMarked());
    EXPECT_FALSE(Sound("music")->IsPausedMarked());
}

TEST_F(CSoundManagerTest, PausedStaticSoundKeepsItsSourceThroughTheUpdate)
{
    files.Add("a.ogg", Tone(3.0f));
    LoadList(R"(<sound name="effect" path="a.ogg"/>)");
    manager.Play("effect");
    const ALuint source = Sound("effect")->GetSource();
    manager.Pause("effect");
    manager.Update(1.0f);
    // If the check had taken the source back, ResumeAll would have nothing left to continue.
    EXPECT_EQ(Sound("effect")->GetSource(), source);
    manager.ResumeAll();
    EXPECT_TRUE(manager.IsPlaying("effect"));
}

TEST_F(CSoundManagerTest, StopClearsThePausedMarkSoResumeAllLeavesItAlone)
{
    files.Add("a.ogg", Tone(3.0f));
    LoadList(R"(<sound name="effect" path="a.ogg"/><sound name="other" path="a.ogg"/>)");
    manager.Play("effect");
    manager.PauseAll();
    manager.Stop("effect");
    manager.Play("other"); // takes the source the stopped sound gave back
    manager.Pause("other");
    manager.Stop("other");
    // ResumeAll goes by the marks. One left on "effect" could make it act on a source that has
    // since been lent to "other".
    manager.ResumeAll();
    EXPECT_FALSE(manager.IsPlaying("effect"));
    EXPECT_FALSE(manager.IsPlaying("other"));
}

TEST_F(CSoundManagerTest, UpdateChecksEveryHalfSecondOfGameTime)
{
    struct Case
    {
        const char* name;
        std::vector<float> steps;
        bool checked;
    };
    // The steps add up: three of 0.125 make 0.375, short of the limit, and four make 0.5, which
    // already triggers the check. These values are exact in binary, so the sum does not fall just
    // below 0.5.
    const Case cases[] = {
        {"zero step", {0.0f}, false},
        {"tiny steps short of half a second", {0.125f, 0.125f, 0.125f}, false},
        {"tiny steps reaching half a second", {0.125f, 0.125f, 0.125f, 0.125f}, true},
        {"one huge step", {100.0f}, true},
    };
    files.Add("a.ogg", Tone(3.0f));
    LoadList(R"(<sound name="effect" path="a.ogg"/>)");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.Play("effect");
        manager.Update(100.0f); // a check now; the next is due in 0.5 s
        CSound* sound = Sound("effect");
        ASSERT_NE(sound->GetSource(), 0u);
        // Stopped behind the manager's back, the sound keeps its source number until a check
        // notices, which makes the check visible from outside.
        alSourceStop(sound->GetSource()); // as if it had ended
        for (float step : c.steps)
            manager.Update(step);
        EXPECT_EQ(sound->GetSource() == 0, c.checked);
        // Where no check ran the source is still held, so it is given back before the next case.
        manager.Stop("effect");
    }
}

TEST_F(CSoundManagerTest, TheFirstUpdateChecksAtOnce)
{
    files.Add("a.ogg", Tone(3.0f));
    LoadList(R"(<sound name="effect" path="a.ogg"/>)");
    manager.Play("effect");
    alSourceStop(Sound("effect")->GetSource());
    // Even a step of zero triggers the first check. In the "zero step" case above it does not,
    // because a check had only just run.
    manager.Update(0.0f);
    EXPECT_EQ(Sound("effect")->GetSource(), 0u);
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());
}

TEST_F(CSoundManagerTest, ShutdownEmptiesTheListAndKeepsSoundObjectsHarmless)
{
    files.Add("a.ogg", Tone(0.5f));
    LoadList(R"(<sound name="a" path="a.ogg"/><sound name="s" path="a.ogg" streamed="1"/>)");
    // Fetched before Shutdown, since GetSound finds nothing afterwards. The objects themselves
    // remain usable, but Play no longer gives them a source.
    CSound* kept = Sound("a");
    CSound* stream = Sound("s");
    manager.Play("a");
    manager.Play("s");
    manager.Shutdown();
    EXPECT_FALSE(manager.IsLoaded());
    EXPECT_EQ(manager.GetDevice(), nullptr);
    EXPECT_EQ(manager.GetSound("a"), nullptr);
    kept->Play();
    stream->Play();
    kept->Stop();
    EXPECT_EQ(kept->GetSource(), 0u);
    EXPECT_EQ(stream->GetSource(), 0u);
    manager.Update(1.0f);
}

namespace
{
// Holds the loader thread inside its first Ogg read until released.
class BlockingFiles : public qortest::MemorySoundFiles
{
public:
    // The two signals run in opposite directions: the loader sets "entered" to say it has arrived,
    // then waits on "release" until the test lets it go on.
    std::promise<void> entered;
    std::shared_future<void> release;
    SoundFileBytes TakeOgg(const std::string& path) override
    {
        // Only the first read blocks. A second set_value on the same promise would throw.
        if (!m_Once)
        {
            m_Once = true;
            entered.set_value();
            release.wait();
        }
        return MemorySoundFiles::TakeOgg(path);
    }

private:
    bool m_Once = false;
};
} // namespace

TEST(CSoundManagerLoaderTest, CallsDuringLoadingActOnlyOnceTheListIsPublished)
{
    BlockingFiles files;
    std::promise<void> release;
    files.release = release.get_future().share();
    files.Add("a.ogg", Tone(1.0f));
    files.Add("xml/sounds.xml", R"(<s><sound name="a" path="a.ogg" group="g" looped="1"/>
                                      <sound name="b" path="a.ogg" group="g"/></s>)");
    CSoundManager manager;
    manager.SetFileSource(&files);
    manager.Init();
    std::thread loader([&] { manager.LoadSounds("xml/sounds.xml"); });
    // From here on the loader is known to be waiting inside LoadSounds, so the calls below fall
    // within loading without any timed wait.
    files.entered.get_future().wait();

    // Only EXPECT checks stand between here and the join: a failed ASSERT would return with the
    // thread still joinable, and its destructor would end the program.
    EXPECT_FALSE(manager.IsLoaded());
    EXPECT_EQ(manager.GetSound("a"), nullptr);
    // This and the next calls must return without waiting for the load; the loader is released
    // only after them, so waiting would hang the test.
    manager.Play("a");
    manager.PauseAll();
    manager.ResumeAll();
    manager.SetGroupVolume("g", 0.25f);
    manager.Update(1.0f);
    EXPECT_FALSE(manager.IsPlaying("a"));
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());

    // Must come before join, as the loader cannot finish until it is released.
    release.set_value();
    loader.join();
    ASSERT_TRUE(manager.IsLoaded());
    ASSERT_NE(manager.GetSound("a"), nullptr);
    // The 0.25 set during loading was dropped, not saved up for the finished list.
    EXPECT_FLOAT_EQ(manager.GetSound("a")->GetGroupVolume(), 1.0f);
    manager.Play("a");
    EXPECT_TRUE(manager.IsPlaying("a"));
}

TEST(CSoundManagerNoFilesTest, AMissingSoundListStillPublishesAnEmptyList)
{
    qortest::MemorySoundFiles files;
    CSoundManager manager;
    manager.SetFileSource(&files);
    // Init has not been called and the file source is empty, yet the list is published, and the
    // Update below has to cope with that state.
    manager.LoadSounds("xml/sounds.xml");
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.GetSound("a"), nullptr);
    manager.Update(1.0f);
}
