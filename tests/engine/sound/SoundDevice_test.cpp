// Tests that need OpenAL set up differently from the rest of the suite. The
// library reads its drivers once per process, so each runs in a fresh child
// (gtest's "threadsafe" death-test style re-executes the test program).
#include "SoundTestUtil.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace QOR;
using namespace soundtest;

namespace
{
void LoadAndPlayTone(CSoundManager& manager, qortest::MemorySoundFiles& files)
{
    qortest::OggTone tone;
    tone.seconds = 0.6f;
    tone.frequency = 440.0f;
    files.Add("tone.ogg", qortest::MakeOggTone(tone));
    files.Add("xml/sounds.xml", std::string(R"(<sounds><sound name="tone" path="tone.ogg"/></sounds>)"));
    manager.SetFileSource(&files);
    manager.LoadSounds("xml/sounds.xml");
    manager.Play("tone");
}

[[noreturn]] void RunWithoutDevice()
{
    setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
    qortest::MemorySoundFiles files;
    CSoundManager manager;
    testing::internal::CaptureStdout();
    manager.Init();
    const std::string log = testing::internal::GetCapturedStdout();
    std::fputs(log.c_str(), stderr);
    LoadAndPlayTone(manager, files); // everything after runs silent
    manager.PauseAll();
    manager.ResumeAll();
    manager.SetGroupVolume("", 0.5f);
    manager.Update(1.0f);
    const bool silent = manager.GetDevice() == nullptr && manager.GetSourceCount() == 0 &&
                        manager.GetSound("tone") != nullptr && !manager.IsPlaying("tone");
    manager.Shutdown();
    std::exit(silent ? 0 : 1);
}

[[noreturn]] void RunOnWaveDriver(const std::string& folder)
{
    const std::string conf = folder + "/alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=44100\n"
                        << "[wave]\nfile=" << folder << "/out.wav\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    qortest::MemorySoundFiles files;
    CSoundManager manager;
    manager.Init();
    if (manager.GetDevice() == nullptr)
        std::exit(2);
    LoadAndPlayTone(manager, files);
    if (!manager.IsPlaying("tone"))
        std::exit(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    manager.Shutdown(); // closing the device finishes the file
    std::exit(0);
}
} // namespace

TEST(SoundDeviceTest, WithoutADeviceTheGameRunsSilent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithoutDevice(), testing::ExitedWithCode(0), "^Info: Default sound device not present\n$");
}

TEST(SoundDeviceTest, APlayedToneIsFoundInTheWaveDriversOutput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again: it takes the parent's folder from the
    // environment instead of making its own.
    std::unique_ptr<qortest::TempFolder> owned;
    std::string folder;
    if (const char* handed = std::getenv("QOR_SOUND_WAVE_FOLDER"))
    {
        folder = handed;
    }
    else
    {
        owned = std::make_unique<qortest::TempFolder>();
        folder = owned->Path();
        setenv("QOR_SOUND_WAVE_FOLDER", folder.c_str(), 1);
    }
    EXPECT_EXIT(RunOnWaveDriver(folder), testing::ExitedWithCode(0), "");
    unsetenv("QOR_SOUND_WAVE_FOLDER");

    const qortest::WavSamples wav = qortest::ReadWav(qortest::ReadWholeFile(folder + "/out.wav"));
    ASSERT_GT(wav.samples.size(), 44100u / 2);
    EXPECT_GT(qortest::Rms(wav), 0.05);
    EXPECT_NEAR(qortest::EstimateFrequency(wav), 440.0, 10.0);
}
