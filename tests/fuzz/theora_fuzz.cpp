// Ogg/Theora parsing and decoding of the video-clip layer over arbitrary bytes.
#include "support/TheoraFixture.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One manager (and worker) for the whole run, as in the game.
    static TheoraVideoManager manager;
    std::vector<unsigned char> bytes(data, data + size);
    TheoraVideoClip* clip = manager.createVideoClip(new qortest::TheoraBufferSource(std::move(bytes)));
    if (!clip)
        return 0;
    volatile unsigned sum = 0;
    clip->setAutoRestart(size % 2 == 0);
    for (int i = 0; i < 48 && !clip->isDone(); ++i)
    {
        clip->waitForCache(1.0f, 0.05f);
        if (TheoraVideoFrame* frame = clip->getNextFrame())
        {
            const unsigned char* p = frame->getBuffer();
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
    manager.destroyVideoClip(clip);
    return 0;
}
