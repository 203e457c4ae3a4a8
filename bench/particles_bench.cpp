// One frame of a busy emitter: updating a full pool, and births on a pixel mask.
#include "QOR/core/SinTable.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/particles/CEmmiter.h"
#include "support/DetachedEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
std::unique_ptr<QOR::CEmmiter> Busy(int pool)
{
    QOR::InitSinTable();
    auto emitter = std::make_unique<QOR::CEmmiter>("bench");
    emitter->Init(pool, "");
    emitter->SetLife(1.0f, 2.0f);
    emitter->SetSpeed(10.0f, 50.0f);
    emitter->SetAngle(0.0f, 6.2831853f);
    emitter->SetAngularVelocity(-1.0f, 1.0f);
    emitter->SetSizes(QOR::Vector(4, 8, 0), QOR::Vector(8, 16, 2));
    emitter->SetCircleZone(15.0f, 30.0f);
    emitter->SetEmissionRate(pool / 40 + 1);
    emitter->Play(0.0f);
    return emitter;
}

void UpdateFullPool(benchmark::State& state)
{
    qortest::DetachedEngine detached;
    auto emitter = Busy(int(state.range(0)));
    qortest::SetDetachedTimeStep(0.016);
    for (int i = 0; i < 200; ++i)
        emitter->Update();
    for (auto _ : state)
        emitter->Update();
    state.counters["living"] = emitter->GetLivingCount();
    state.SetItemsProcessed(state.iterations() * emitter->GetLivingCount());
}
BENCHMARK(UpdateFullPool)->Arg(500)->Arg(4000);

void MaskBirths(benchmark::State& state)
{
    auto emitter = Busy(4000);
    // A 256 x 256 mask with one pixel in 64 set.
    std::vector<std::vector<uint8_t>> mask(257, std::vector<uint8_t>(257, 0));
    for (int x = 0; x < 256; x += 8)
        for (int y = 0; y < 256; y += 8)
            mask[x][y] = 1;
    emitter->SetMask(mask, 256, 256);
    emitter->SetLife(0.0f, 0.0f); // every birth ends at once: the pool never fills
    for (auto _ : state)
        emitter->Shoot(1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(MaskBirths);
} // namespace
