// Decoding speed of the clip layer: frames of a clip decoded, converted to
// RGB and handed out through the frame queue, one decoding thread.
// Usage: theora_bench [benchmark flags] [--write-clip=PATH] [FILE.ogv ...]
// plays its own 1024 x 768 clip and each file named; --write-clip saves its
// own clip, so that another decoder can be timed on the same bytes.
#include "support/TheoraFixture.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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

// Each iteration opens the clip and plays it kPasses times over, looping as
// the game loops its videos, so buffers are set up once per open as a
// decoder playing a long stream sets them up once.
constexpr long kPasses = 10;

void Play(benchmark::State& state, const std::vector<unsigned char>& bytes)
{
    TheoraVideoManager manager;
    long frames = 0;
    for (auto _ : state)
    {
        // BGRA, the layout the game's opaque videos are decoded into.
        TheoraVideoClip* clip = manager.createVideoClip(new qortest::TheoraBufferSource(bytes), TH_BGRA);
        if (!clip || clip->getNumFrames() <= 0)
        {
            manager.destroyVideoClip(clip);
            state.SkipWithError("no Theora frames");
            return;
        }
        clip->setAutoRestart(true);
        const long total = kPasses * clip->getNumFrames();
        for (long shown = 0; shown < total;)
        {
            clip->waitForCache(0.25f, 1.0f);
            if (TheoraVideoFrame* frame = clip->getNextFrame())
            {
                benchmark::DoNotOptimize(frame->getBuffer()[0]);
                clip->popFrame();
                ++shown;
            }
            clip->update(1.0f / 30.0f);
        }
        frames += total;
        manager.destroyVideoClip(clip);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_PlayClip1024x768(benchmark::State& state)
{
    Play(state, Clip1024());
}
BENCHMARK(BM_PlayClip1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const char* kWrite = "--write-clip=";
        if (std::strncmp(argv[i], kWrite, std::strlen(kWrite)) == 0)
        {
            const std::vector<unsigned char>& clip = Clip1024();
            std::ofstream(argv[i] + std::strlen(kWrite), std::ios::binary)
                .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
            continue;
        }
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "theora_bench: cannot read %s\n", argv[i]);
            return 1;
        }
        auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
        benchmark::RegisterBenchmark((std::string("BM_PlayFile/") + argv[i]).c_str(),
                                     [bytes](benchmark::State& state) { Play(state, *bytes); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
