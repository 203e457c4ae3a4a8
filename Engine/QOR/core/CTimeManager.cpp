#include "QOR/core/CTimeManager.h"

#include "win32/Windows.h"

#include <cstdlib>

namespace QOR
{
CTimeManager::~CTimeManager()
{
    timeEndPeriod(1);
}

void CTimeManager::Init()
{
    timeBeginPeriod(1);
    m_LastTime = timeGetTime();
    std::srand(m_LastTime);
}

double CTimeManager::GetElapsedMs()
{
    uint32_t now = timeGetTime();
    return double(uint32_t(now - m_LastTime));
}

double CTimeManager::ReadTimer()
{
    return double(timeGetTime());
}

double CTimeManager::GetDeltaTime()
{
    double elapsed = GetElapsedMs();
    // ReadTimer is a uint32 count widened to double, so narrowing it back is exact.
    m_LastTime = uint32_t(ReadTimer());
    return elapsed * double(0.001f);
}
} // namespace QOR
