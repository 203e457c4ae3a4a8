// The C library's rand/srand with the classic 0..32767 generator, which the
// engine's random helper and its tests rely on. Defined here with C linkage
// so that they take the place of the C library's when the program links.
#include <atomic>
#include <cstdint>

namespace
{
std::atomic<uint32_t> g_randState{1};
}

extern "C" void srand(unsigned int seed)
{
    g_randState.store(seed, std::memory_order_relaxed);
}

extern "C" int rand(void)
{
    uint32_t state = g_randState.load(std::memory_order_relaxed);
    uint32_t next = 0;
    do
        next = state * 214013u + 2531011u;
    while (!g_randState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFF);
}
