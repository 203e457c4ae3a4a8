#pragma once
#include "QOR/sound/ALSource.h"
#include "QOR/sound/CSoundManager.h"
#include "support/MemorySoundFiles.h"
#include "support/OggFixture.h"
#include "support/Wait.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace soundtest
{
// Encoding is the slow part of these tests; each tone is made once.
inline const std::vector<unsigned char>& Tone(float seconds, int channels = 1, int rate = 44100)
{
    static std::map<std::tuple<float, int, int>, std::vector<unsigned char>> cache;
    auto key = std::make_tuple(seconds, channels, rate);
    auto found = cache.find(key);
    if (found == cache.end())
    {
        qortest::OggTone tone;
        tone.seconds = seconds;
        tone.channels = channels;
        tone.rate = rate;
        found = cache.emplace(key, qortest::MakeOggTone(tone)).first;
    }
    return found->second;
}

// Waits in real time (the device mixes in real time) until the condition
// holds; false after the limit.
inline bool WaitFor(const std::function<bool()>& condition, double seconds = 5.0)
{
    return qortest::WaitUntil(condition, seconds, std::chrono::milliseconds(20));
}

inline ALint SourceInt(const QOR::CSound* sound, ALenum param)
{
    return QOR::GetSourceInt(sound->GetSource(), param);
}

inline float SourceFloat(const QOR::CSound* sound, ALenum param)
{
    ALfloat value = -1.0f;
    alGetSourcef(sound->GetSource(), param, &value);
    return value;
}

// A manager on the test device with its files in memory.
class SoundTest : public ::testing::Test
{
protected:
    qortest::MemorySoundFiles files; // declared first: outlives the manager's sounds
    QOR::CSoundManager manager;

    void SetUp() override
    {
        manager.SetFileSource(&files);
        testing::internal::CaptureStdout();
        manager.Init();
        initLog = testing::internal::GetCapturedStdout();
        ASSERT_NE(manager.GetDevice(), nullptr) << "the tests need OpenAL's null driver";
    }

    // Loads a list of <sound> elements given as the inner text of the root.
    void LoadList(const std::string& sounds)
    {
        files.Add("xml/sounds.xml", "<sounds>" + sounds + "</sounds>");
        manager.LoadSounds("xml/sounds.xml");
    }

    QOR::CSound* Sound(const std::string& name)
    {
        QOR::CSound* sound = manager.GetSound(name);
        EXPECT_NE(sound, nullptr) << name;
        return sound;
    }

    std::string initLog;
};
} // namespace soundtest
