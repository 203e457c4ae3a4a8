#pragma once
#include <cstdint>

namespace QOR
{
class ITimeManager
{
public:
    virtual ~ITimeManager() = default;
    virtual void Init() = 0;
    virtual double GetDeltaTime() = 0;
    virtual double ReadTimer() = 0;
    virtual double GetElapsedMs() = 0;
};

// The frame timer over the system's millisecond counter. Main thread only.
// Init raises the timer resolution to 1 ms for the process; destruction
// lowers it again.
class CTimeManager : public ITimeManager
{
public:
    ~CTimeManager() override;

    // 1 ms resolution, last time := now, and seeds the random generator.
    void Init() override;
    // Seconds since the previous call, in whole milliseconds.
    double GetDeltaTime() override;
    double ReadTimer() override;
    // Milliseconds since the last time, right across the counter's wrap.
    double GetElapsedMs() override;

    uint32_t m_LastTime = 0;
};
} // namespace QOR
