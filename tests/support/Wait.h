#pragma once
// Waiting in real time for another thread (a decoder, the sound device, a
// child process) to reach a state: polls the condition until it holds or the
// time runs out. False when it timed out.
#include <chrono>
#include <functional>
#include <thread>

namespace qortest
{
inline bool WaitUntil(const std::function<bool()>& condition, double seconds = 5.0,
                      std::chrono::milliseconds poll = std::chrono::milliseconds(1))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}
} // namespace qortest
