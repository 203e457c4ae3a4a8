// Decoding speed of the clip layer: frames of a 1024 x 768 clip decoded,
// converted to RGB and handed out through the frame queue.
#include "support/TheoraFixture.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <benchmark/benchmark.h>

namespace
{
const std::vector<unsigned char>& Clip1024()
{
    static const std::vector<unsigned char> bytes = []
    {
        qortest::TheoraClipSpec spec;
        spec.width = 1024;
        spec.height = 768;
        spec.frames = 30;
        spec.pixel = [](int f, int x, int y) {
            return qortest::Rgb{uint8_t(x + f * 4), uint8_t(y), uint8_t((x ^ y) + f)};
        };
        return qortest::EncodeTheoraClip(spec);
    }();
    return bytes;
}

void BM_PlayClip1024x768(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = Clip1024();
    TheoraVideoManager manager;
    long frames = 0;
    for (auto _ : state)
    {
        TheoraVideoClip* clip = manager.createVideoClip(new qortest::TheoraBufferSource(bytes));
        while (!clip->isDone())
        {
            clip->waitForCache(0.25f, 1.0f);
            if (TheoraVideoFrame* frame = clip->getNextFrame())
            {
                benchmark::DoNotOptimize(frame->getBuffer()[0]);
                clip->popFrame();
                ++frames;
            }
            clip->update(1.0f / 30.0f);
        }
        manager.destroyVideoClip(clip);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayClip1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
