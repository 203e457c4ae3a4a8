// AddMesh + Flush per quad on the OpenGL device in an offscreen window.
#include "support/RenderHarness.h"

#include <benchmark/benchmark.h>

namespace
{
// Shared body of both benchmarks: with flushEachBatch the flush is timed along with the AddMesh
// calls, without it the clock stands still during the flush.
void AddMeshFlush(benchmark::State& state, bool flushEachBatch)
{
    qortest::RenderHarness h(true, 256, 192);
    if (!h.Ready())
    {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::vector<uint8_t> file = qortest::MakeSolidPng(32, 32, 255, 255, 255, 128);
    QOR::Texture texture;
    h.textures.CreateTextureFromMemory("bench.png", file.data(), file.size(), texture);
    QOR::CMesh mesh;
    mesh.Create(4, 6);
    // The quad is built once, outside the loop, so SetQuad is not part of the figure. The offset
    // of -16 centres the 32 pixel quad on its position.
    mesh.SetQuad(QOR::UVRect(), QOR::Transform(), QOR::Vector(32, 32), 0xFFFFFFFF, QOR::Vector(-16, -16));
    const int quads = static_cast<int>(state.range(0));
    h.render.BeginFrame();
    for (auto _ : state)
    {
        for (int i = 0; i < quads; ++i)
            h.render.AddMesh(&texture, mesh);
        if (flushEachBatch)
            h.render.Flush(true);
        else
        {
            // Keep the batch from filling without timing the draw.
            state.PauseTiming();
            h.render.Flush(true);
            state.ResumeTiming();
        }
    }
    h.render.Flush(false);
    h.render.EndFrame();
    // Counting quads makes the rate per quad: 10 iterations of 3000 count as 30000 items.
    state.SetItemsProcessed(state.iterations() * quads);
    h.textures.ReleaseTexture(texture);
}

void BM_AddMeshFlush(benchmark::State& state)
{
    AddMeshFlush(state, true);
}
void BM_AddMeshOnly(benchmark::State& state)
{
    AddMeshFlush(state, false);
}
// The three batch sizes show how the fixed cost of a flush spreads over more quads.
BENCHMARK(BM_AddMeshFlush)->Arg(1)->Arg(100)->Arg(3000);
BENCHMARK(BM_AddMeshOnly)->Arg(3000);
} // namespace
