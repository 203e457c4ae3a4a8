// Ogg/Theora parsing and decoding of the video-clip layer over arbitrary bytes.
#include "FuzzStartUp.h"
#include "support/TheoraFixture.h"
#include "theora/TheoraAudioInterface.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Sinks the sound, so that the Vorbis path is taken too.
class NullAudio : public TheoraAudioInterface
{
public:
    using TheoraAudioInterface::TheoraAudioInterface;
    void insertData(float* samples, int count) override
    {
        // Reading each of the count floats lets a memory checker catch a count that overstates the
        // buffer.
        for (int i = 0; i < count; ++i)
            sum += samples[i];
    }
    float sum = 0.0f;
};

class NullAudioFactory : public TheoraAudioInterfaceFactory
{
public:
    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int rate) override
    {
        return new NullAudio(owner, channels, rate);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    // One manager (and worker) for the whole run, as in the game.
    static TheoraVideoManager manager;
    static NullAudioFactory audio;
    // The input's length picks the variant: a multiple of 3 plays without sound, an even length
    // restarts at the end. Six bytes give both, nine only the first.
    manager.setAudioInterfaceFactory(size % 3 == 0 ? nullptr : &audio);
    std::vector<unsigned char> bytes(data, data + size);
    TheoraVideoClip* clip = manager.createVideoClip(new qortest::TheoraBufferSource(std::move(bytes)));
    if (!clip)
        return 0;
    volatile unsigned sum = 0;
    clip->setAutoRestart(size % 2 == 0);
    // A restarting clip may never be done, so the turns are bounded: 48 of 1/15 s make 3.2 s.
    for (int i = 0; i < 48 && !clip->isDone(); ++i)
    {
        clip->waitForCache(1.0f, 0.05f);
        if (TheoraVideoFrame* frame = clip->getNextFrame())
        {
            const unsigned char* p = frame->getBuffer();
            // First and last byte at three bytes a pixel: stride 16 and height 16 read p[767]. The
            // volatile sum keeps these reads from being optimised away.
            sum += p[0] + p[static_cast<size_t>(frame->getStride()) * frame->getHeight() * 3 - 1];
            clip->popFrame();
        }
        manager.update(1.0f / 15.0f);
        if (i == 20)
        {
            clip->stop();
            clip->play();
        }
    }
    // The static manager outlives this input, so its clip must go before the next one.
    manager.destroyVideoClip(clip);
    return 0;
}
