// The sound list and the Ogg loading path. The first byte chooses: even, the
// rest is a sound list whose paths may name "tone.ogg" (a real Ogg file) or
// "input.ogg" (the rest itself); odd, the rest is an Ogg file played whole
// and streamed. With OpenAL's null driver the streams are decoded on Play.
#include "FuzzStartUp.h"
#include "QOR/sound/CSoundManager.h"
#include "support/MemorySoundFiles.h"
#include "support/OggFixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const std::vector<unsigned char>& Tone()
{
    static const std::vector<unsigned char> tone = []
    {
        qortest::OggTone spec;
        spec.seconds = 0.05f;
        spec.rate = 8000;
        return qortest::MakeOggTone(spec);
    }();
    return tone;
}

QOR::CSoundManager& DeviceManager()
{
    static QOR::CSoundManager* manager = []
    {
        auto* made = new QOR::CSoundManager();
        made->Init();
        std::atexit([] { DeviceManager().Shutdown(); });
        return made;
    }();
    return *manager;
}

void FuzzSoundList(const unsigned char* data, size_t size)
{
    qortest::MemorySoundFiles files;
    files.Add("tone.ogg", Tone());
    files.Add("input.ogg", std::vector<unsigned char>(data, data + size));
    files.Add("xml/sounds.xml", std::vector<unsigned char>(data, data + size));
    QOR::CSoundManager manager; // no device: the list and the decoding only
    manager.SetFileSource(&files);
    manager.LoadSounds("xml/sounds.xml");
    manager.SetGroupVolume("sounds", 0.5f);
    manager.Play("a");
    manager.PauseAll();
    manager.ResumeAll();
    manager.Update(1.0f);
    manager.Stop("a");
}

void FuzzOgg(const unsigned char* data, size_t size)
{
    QOR::CSoundManager& manager = DeviceManager();
    for (int mode = 0; mode < 3; ++mode)
    {
        QOR::CSound sound(manager);
        sound.Load("input.wav", mode == 2, mode > 0, 1.0f); // flags only
        if (sound.LoadOgg(data, size, "input.ogg"))
        {
            sound.Play();
            sound.Play();
            sound.Stop();
        }
    }
}
} // namespace

// Every bad input is reported on standard output; keep the run's log readable.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        FuzzSoundList(data + 1, size - 1);
    else
        FuzzOgg(data + 1, size - 1);
    return 0;
}
