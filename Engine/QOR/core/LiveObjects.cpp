/*
 * Maps each watched address to a serial, with one mutex guarding the map and the serial counter. A
 * handle keeps the pair from Watch and passes both to IsAlive; Forget ends the entry, so a later
 * Watch of that address gets a new serial.
 */
#include "QOR/core/LiveObjects.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace QOR
{
namespace
{
std::mutex g_mutex;
std::unordered_map<const void*, uint64_t> g_watched;
uint64_t g_nextSerial = 1;
// Lets the destructors of objects no handle ever named skip the lock.
std::atomic<std::size_t> g_count{0};
} // namespace

uint64_t LiveObjects::Watch(const void* object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto inserted = g_watched.emplace(object, g_nextSerial);
    // Only a real insertion uses up a serial; watching again returns the existing one.
    if (inserted.second)
    {
        ++g_nextSerial;
        g_count.store(g_watched.size(), std::memory_order_relaxed);
    }
    return inserted.first->second;
}

bool LiveObjects::IsAlive(const void* object, uint64_t serial)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_watched.find(object);
    return it != g_watched.end() && it->second == serial;
}

void LiveObjects::Forget(const void* object)
{
    if (g_count.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_watched.erase(object) != 0)
        g_count.store(g_watched.size(), std::memory_order_relaxed);
}
} // namespace QOR
