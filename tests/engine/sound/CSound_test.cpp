/*
 * Plays single sounds on an OpenAL device and reads back the state of their sources and buffers.
 * Most tests put encoded tones into an in-memory file set, load an XML list through the manager,
 * then play, update and stop the sound by name. The files have to be added before the list is
 * loaded, because loading reads them. Other tests build a CSound by hand and pass bytes straight
 * to LoadOgg, which exposes its result and the stored format. The device mixes in real time while
 * streams are refilled from manager.Update, so several tests poll with WaitFor.
 */
#include "SoundTestUtil.h"

#include <sstream>

using namespace QOR;
using namespace soundtest;

namespace
{
class CSoundTest : public SoundTest
{
};

// OpenAL never names a real buffer 0, so an array of zeros means the sound holds no stream
// buffers.
bool NoStreamBuffers(const CSound* sound)
{
    for (ALuint buffer : sound->GetStreamBuffers())
        if (buffer != 0)
            return false;
    return true;
}
} // namespace

TEST_F(CSoundTest, PlayRestartsAPlayingStaticSound)
{
    files.Add("a.ogg", Tone(3.0f));
    LoadList(R"(<sound name="a" path="a.ogg"/>)");
    CSound* sound = Sound("a");
    sound->Play();
    // Playback must get past 0.3 s first, so that an offset below 0.2 s after the second Play can
    // only come from a restart.
    ASSERT_TRUE(WaitFor([&] { return SourceFloat(sound, AL_SEC_OFFSET) > 0.3f; }));
    const ALuint source = sound->GetSource();
    sound->Play();
    // The restart reuses the source the sound already has instead of taking a second one from the
    // pool.
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_TRUE(manager.IsPlaying("a"));
    EXPECT_LT(SourceFloat(sound, AL_SEC_OFFSET), 0.2f);
}

TEST_F(CSoundTest, PlayOnAPlayingStreamOnlyChangesItsGain)
{
    files.Add("m.ogg", Tone(3.0f));
    LoadList(R"(<sound name="m" path="m.ogg" streamed="1" group="music"/>)");
    CSound* sound = Sound("m");
    sound->Play();
    ASSERT_TRUE(WaitFor([&] { return SourceFloat(sound, AL_SEC_OFFSET) > 0.3f; }));
    manager.SetGroupVolume("music", 0.5f);
    // The gain is changed behind the sound's back. Reading 0.5 later therefore proves that the
    // second Play wrote the group volume to the source again.
    alSourcef(sound->GetSource(), AL_GAIN, 0.1f);
    sound->Play();
    // No update runs in between, so no buffer leaves the queue and the offset can only grow. A
    // restarted stream would read close to 0.
    EXPECT_GT(SourceFloat(sound, AL_SEC_OFFSET), 0.3f);
    EXPECT_NEAR(SourceFloat(sound, AL_GAIN), 0.5f, 1e-6);
}

TEST_F(CSoundTest, LoopedStreamKeepsAtMostTenBuffersAndPlaysPastItsLength)
{
    // 0.1 s of sound: ten buffers of one pass each hold one second.
    files.Add("m.ogg", Tone(0.1f));
    LoadList(R"(<sound name="m" path="m.ogg" streamed="1" looped="1"/>)");
    CSound* sound = Sound("m");
    sound->Play();
    // Play fills the whole queue at once, going round the short file once for each buffer.
    EXPECT_EQ(SourceInt(sound, AL_BUFFERS_QUEUED), CSound::kStreamBufferCount);
    const auto start = std::chrono::steady_clock::now();
    // Each 200 ms round uses up about two buffers of 0.1 s. After 1.6 s some sixteen have been
    // played, more than the ten queued at the start, so the sound lasts only if Update refills the
    // queue.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1600))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        manager.Update(0.5f);
        EXPECT_TRUE(manager.IsPlaying("m"));
        EXPECT_LE(SourceInt(sound, AL_BUFFERS_QUEUED), CSound::kStreamBufferCount);
    }
    EXPECT_GT(SourceInt(sound, AL_BUFFERS_QUEUED), 0);
}

TEST_F(CSoundTest, DrainedLoopedStreamStartsPlayingAgain)
{
    // Ten passes of 0.05 s make a queue of about half a second, which drains well within the five
    // second limit of WaitFor.
    files.Add("m.ogg", Tone(0.05f));
    LoadList(R"(<sound name="m" path="m.ogg" streamed="1" looped="1"/>)");
    CSound* sound = Sound("m");
    sound->Play();
    // No update for longer than the queue lasts: the source runs dry.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(sound, AL_SOURCE_STATE) == AL_STOPPED; }));
    // OpenAL does not restart a stopped source when buffers are queued on it, so this one update
    // has to refill the queue and also start the source.
    manager.Update(0.5f);
    EXPECT_TRUE(manager.IsPlaying("m"));
    EXPECT_EQ(SourceInt(sound, AL_BUFFERS_QUEUED), CSound::kStreamBufferCount);
}

TEST_F(CSoundTest, NonLoopedStreamEndsAndReturnsItsSource)
{
    files.Add("m.ogg", Tone(0.2f));
    LoadList(R"(<sound name="m" path="m.ogg" streamed="1"/>)");
    CSound* sound = Sound("m");
    sound->Play();
    EXPECT_TRUE(manager.IsPlaying("m"));
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount() - 1);
    // Update belongs inside the condition: the end of the stream is noticed there, and only then
    // does the sound give its source back and read 0.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            manager.Update(0.5f);
            return sound->GetSource() == 0;
        }));
    EXPECT_FALSE(manager.IsPlaying("m"));
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());
    EXPECT_TRUE(NoStreamBuffers(sound));
    // Rewound by the stop: it plays again from the start.
    sound->Play();
    EXPECT_TRUE(manager.IsPlaying("m"));
    EXPECT_GT(SourceInt(sound, AL_BUFFERS_QUEUED), 0);
}

TEST_F(CSoundTest, StopGivesBackTheSourceAndDeletesOnlyItsOwnBuffers)
{
    files.Add("a.ogg", Tone(1.0f));
    LoadList(R"(<sound name="a" path="a.ogg"/><sound name="s" path="a.ogg" streamed="1"/>)");
    CSound* stream = Sound("s");
    EXPECT_TRUE(NoStreamBuffers(stream));
    stream->Stop(); // never played: holds no names, deletes none
    stream->Play();
    // Copied before the stop, which resets the names held by the sound to 0. The copy lets the
    // loop below ask OpenAL about the old names.
    const auto buffers = stream->GetStreamBuffers();
    stream->Stop();
    EXPECT_TRUE(NoStreamBuffers(stream));
    for (ALuint buffer : buffers)
        EXPECT_FALSE(alIsBuffer(buffer));
    // The static sound was loaded from the same file but has a buffer of its own, which must
    // survive the stop of the stream.
    EXPECT_TRUE(alIsBuffer(Sound("a")->GetBuffer()));
    manager.Play("a");
    EXPECT_TRUE(manager.IsPlaying("a"));
    // Just one source is in use, the one playing "a", so the stopped stream has returned its own.
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount() - 1);
}

TEST_F(CSoundTest, StreamedSoundThatNeverLoadedPlaysNothing)
{
    files.Add("junk.ogg", std::string("this is not an ogg stream at all"));
    // Valid Ogg data under a .wav name: the sound stays unloaded because of its path, not its
    // content.
    files.Add("a.wav", Tone(0.5f));
    testing::internal::CaptureStdout();
    LoadList(R"(<sound name="missing" path="missing.ogg" streamed="1" looped="1"/>
                <sound name="junk" path="junk.ogg" streamed="1" looped="1"/>
                <sound name="wav" path="a.wav" streamed="1" looped="1"/>)");
    const std::string log = testing::internal::GetCapturedStdout();
    // The whole log is compared, so the missing file and the .wav path must stay silent and only
    // the junk file is reported.
    EXPECT_EQ(log, "Info: Error: this is not OGG file! junk.ogg\n");
    for (const char* name : {"missing", "junk", "wav"})
    {
        SCOPED_TRACE(name);
        CSound* sound = Sound(name);
        EXPECT_FALSE(sound->IsLoaded());
        manager.Play(name);
        // The sounds are looped, so this also checks that an update does not try to refill or
        // restart a stream that has no data.
        manager.Update(1.0f);
        EXPECT_EQ(sound->GetSource(), 0u);
        EXPECT_TRUE(NoStreamBuffers(sound));
    }
    EXPECT_EQ(manager.GetFreeSourceCount(), manager.GetSourceCount());
}

TEST_F(CSoundTest, ChannelLayouts)
{
    struct Case
    {
        int channels;
        bool loaded;
        ALenum format;
    };
    // The format of a refused layout is never compared, so 0 is just a filler there.
    const Case cases[] = {
        {1, true, AL_FORMAT_MONO16}, {2, true, AL_FORMAT_STEREO16}, {3, false, 0}, {6, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channels);
        // The reference points into the cache of Tone, a std::map whose entries stay in place when
        // later tones are added.
        const std::vector<unsigned char>& ogg = Tone(0.2f, c.channels, 22050);
        ASSERT_FALSE(ogg.empty());
        for (bool streamed : {false, true})
        {
            CSound sound(manager);
            testing::internal::CaptureStdout();
            sound.Load("x.wav", false, streamed, 1.0f); // stores the flags only
            EXPECT_EQ(sound.LoadOgg(ogg.data(), ogg.size(), "x.ogg"), c.loaded);
            const std::string log = testing::internal::GetCapturedStdout();
            EXPECT_EQ(sound.IsLoaded(), c.loaded);
            if (c.loaded)
            {
                EXPECT_EQ(log, "");
                EXPECT_EQ(sound.GetFormat(), c.format);
                // The rate differs from Tone's default of 44100, so it must have been read from
                // the stream itself.
                EXPECT_EQ(sound.GetFrequency(), 22050);
                sound.Play();
                EXPECT_TRUE(IsSourcePlaying(sound.GetSource()));
                sound.Stop();
            }
            else
            {
                std::ostringstream expected;
                expected << "Info: Error: OGG file with " << c.channels
                         << " channels is not supported! x.ogg\n";
                EXPECT_EQ(log, expected.str());
                sound.Play();
                EXPECT_EQ(sound.GetSource(), 0u);
            }
        }
    }
}

TEST_F(CSoundTest, StaticSoundHoldsTheWholeStream)
{
    const std::vector<unsigned char>& ogg = Tone(0.5f, 2, 22050);
    CSound sound(manager);
    ASSERT_TRUE(sound.LoadOgg(ogg.data(), ogg.size(), "x.ogg"));
    ALint size = 0;
    alGetBufferi(sound.GetBuffer(), AL_SIZE, &size);
    // 0.5 s at 22050 Hz is 11025 frames. Two channels of 16 bits take 4 bytes a frame, so the
    // buffer holds 44100 bytes.
    EXPECT_EQ(size, int(0.5f * 22050) * 4);
}

TEST_F(CSoundTest, FailedLoadLeavesTheSoundAsItWas)
{
    const std::vector<unsigned char>& ogg = Tone(0.5f, 2, 22050);
    // It begins with the marker of an Ogg page, so looking at the first four bytes alone would not
    // be enough to reject it.
    const std::string junk = "OggS but nothing after it";
    CSound sound(manager);
    ASSERT_TRUE(sound.LoadOgg(ogg.data(), ogg.size(), "good.ogg"));
    const ALuint buffer = sound.GetBuffer();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sound.LoadOgg(reinterpret_cast<const unsigned char*>(junk.data()), junk.size(), "bad.ogg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info: Error: this is not OGG file! bad.ogg\n");
    EXPECT_TRUE(sound.IsLoaded());
    // The same name shows that the failed load neither replaced nor dropped the buffer of the good
    // one.
    EXPECT_EQ(sound.GetBuffer(), buffer);
    EXPECT_EQ(sound.GetFormat(), AL_FORMAT_STEREO16);
    sound.Play();
    EXPECT_TRUE(IsSourcePlaying(sound.GetSource()));
    sound.Stop();
}

TEST_F(CSoundTest, EverySourceBusyMeansSilenceAndNoBuffersUntilOneIsFree)
{
    const int pool = manager.GetSourceCount();
    files.Add("a.ogg", Tone(0.05f));
    std::string list;
    // The bound is inclusive, which gives one looped sound more than there are sources: with a
    // pool of 4 these would be s0 to s4. Looping keeps each short tone playing until it is
    // stopped.
    for (int i = 0; i <= pool; ++i)
        list += "<sound name=\"s" + std::to_string(i) + "\" path=\"a.ogg\" looped=\"1\"/>";
    list += R"(<sound name="stream" path="a.ogg" streamed="1"/>)";
    LoadList(list);
    for (int i = 0; i < pool - 1; ++i)
        manager.Play("s" + std::to_string(i));
    EXPECT_EQ(manager.GetFreeSourceCount(), 1); // limit - 1 busy
    manager.Play("s" + std::to_string(pool - 1));
    EXPECT_EQ(manager.GetFreeSourceCount(), 0); // limit busy
    EXPECT_TRUE(manager.IsPlaying("s" + std::to_string(pool - 1)));
    const std::string last = "s" + std::to_string(pool);
    manager.Play(last); // limit + 1: none left
    EXPECT_EQ(Sound(last)->GetSource(), 0u);
    EXPECT_FALSE(manager.IsPlaying(last));
    manager.Play("stream");
    EXPECT_EQ(Sound("stream")->GetSource(), 0u);
    // A stream that gets no source must not keep buffers either, since it has nothing to queue
    // them on.
    EXPECT_TRUE(NoStreamBuffers(Sound("stream")));

    // Freeing a source does not start the sound that was refused earlier; it needs a new Play.
    manager.Stop("s0");
    manager.Play(last);
    EXPECT_TRUE(manager.IsPlaying(last));
}

TEST_F(CSoundTest, DamagedOggNeitherHangsNorCrashesAndDecodesWhatItCan)
{
    // Long enough for several audio pages, so damage leaves whole pages on both sides.
    const std::vector<unsigned char>& good = Tone(20.0f);
    // The slices and offsets below, such as the first 100 bytes or 300 bytes before the end, rely
    // on the file being at least this long.
    ASSERT_GT(good.size(), 20000u);
    auto garbled = [&](size_t from, size_t length)
    {
        std::vector<unsigned char> bytes = good;
        // Works on a copy and stops at the end of the data. Each byte in the range really changes:
        // b * 31 + 7 equals b modulo 256 only if 30 * b leaves 249, and an even product cannot.
        // For example 0 becomes 7 and 1 becomes 38.
        for (size_t i = from; i < from + length && i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(bytes[i] * 31 + 7);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loaded;
    };
    // The first 100 bytes end before the Vorbis setup header is complete, so nothing can be
    // decoded. In the last three cases the headers are intact and only audio pages are lost or
    // damaged.
    const Case cases[] = {
        {"empty", {}, false},
        {"junk", std::vector<unsigned char>(4096, 0xA5), false},
        {"headers cut short", std::vector<unsigned char>(good.begin(), good.begin() + 100), false},
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2), true},
        {"garbled in the middle", garbled(good.size() / 2, 200), true},
        {"garbled near the end", garbled(good.size() - 300, 100), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (bool streamed : {false, true})
        {
            CSound sound(manager);
            sound.Load("x.wav", true, streamed, 1.0f);
            testing::internal::CaptureStdout();
            const bool loaded = sound.LoadOgg(c.bytes.data(), c.bytes.size(), "x.ogg");
            const std::string log = testing::internal::GetCapturedStdout();
            EXPECT_EQ(loaded, c.loaded) << log;
            if (loaded && !streamed)
            {
                ALint size = 0;
                alGetBufferi(sound.GetBuffer(), AL_SIZE, &size);
                EXPECT_GT(size, 44100 * 2); // more than a second survives
            }
            sound.Play();
            // The second call takes the other path through Play: a static sound restarts, while a
            // running stream only has its gain set.
            sound.Play();
            EXPECT_EQ(sound.GetSource() != 0, c.loaded);
            sound.Stop();
        }
    }
}

TEST_F(CSoundTest, StaticSoundLongerThanTheCapIsRefusedAndStreamedOneIsNot)
{
    // 0.2 s of mono at 22050 Hz decodes to 4410 frames of 2 bytes.
    const std::vector<unsigned char>& ogg = Tone(0.2f, 1, 22050);
    const size_t decoded = 4410 * 2;
    struct Case
    {
        size_t cap;
        bool streamed;
        bool loaded;
    };
    // The cap is inclusive. The tone decodes to 8820 bytes, so a cap of 8819 refuses it and 8820
    // lets it in. A stream is never decoded whole, so the cap does not apply to it.
    const Case cases[] = {{decoded - 1, false, false},
                          {decoded, false, true},
                          {decoded + 1, false, true},
                          {decoded - 1, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cap) + (c.streamed ? " streamed" : " static"));
        // Has to be set before LoadOgg, which is where the decoded length is checked.
        manager.SetMaxStaticBytes(c.cap);
        CSound sound(manager);
        sound.Load("x.wav", false, c.streamed, 1.0f); // stores the flags only
        testing::internal::CaptureStdout();
        EXPECT_EQ(sound.LoadOgg(ogg.data(), ogg.size(), "x.ogg"), c.loaded);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sound.IsLoaded(), c.loaded);
        EXPECT_EQ(
            log, c.loaded
                     ? ""
                     : "Info: Error: OGG file is too long to be decoded whole, it must be streamed! x.ogg\n");
    }
    manager.SetMaxStaticBytes(CSoundManager::kDefaultMaxStaticBytes);
}
