/*
 * Checks the millisecond timer and the thread wrapper. The timer tests replace the system clock
 * with a manual one, so that elapsed time is exact; the thread tests hold a worker in a loop until
 * a flag is set, so that its running and finished states can both be observed.
 */
#include "QOR/core/CThread.h"
#include "QOR/core/CTimeManager.h"
#include "win32/TestHooks.h"
#include "win32/Windows.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{
// Restores the real clock on leaving the scope, even when an assertion ends the test early.
struct ManualClock
{
    explicit ManualClock(DWORD now) { win32::SetManualTime(now); }
    ~ManualClock() { win32::ClearManualTime(); }
};

TEST(CTimeManager, DeltaTimeIsWholeMillisecondsInSeconds)
{
    struct Case
    {
        DWORD start;
        DWORD step;
        double seconds;
    };
    // In the last row the counter goes from 0xFFFFFFF0 to 0x10, and the unsigned difference is
    // still 32.
    const Case cases[] = {
        {5000, 40, 40 * double(0.001f)},
        {5000, 0, 0.0},
        {5000, 1, double(0.001f)},
        {5000, 200000, 200000 * double(0.001f)},
        {0xFFFFFFF0u, 32, 32 * double(0.001f)}, // across the counter's wrap
    };
    for (const Case& c : cases)
    {
        ManualClock clock(c.start);
        QOR::CTimeManager tm;
        tm.Init();
        EXPECT_EQ(tm.m_LastTime, c.start);
        win32::AdvanceManualTime(c.step);
        // GetElapsedMs only looks at the time, so the GetDeltaTime call after it still sees the
        // whole step.
        EXPECT_EQ(tm.GetElapsedMs(), double(c.step));
        EXPECT_DOUBLE_EQ(tm.GetDeltaTime(), c.seconds);
        EXPECT_EQ(tm.GetDeltaTime(), 0.0); // the reading was stored
    }
}

TEST(CTimeManager, InitSeedsTheGeneratorFromTheTimer)
{
    ManualClock clock(777);
    QOR::CTimeManager tm;
    tm.Init();
    int first = std::rand();
    std::srand(777);
    EXPECT_EQ(first, std::rand());
    EXPECT_EQ(tm.ReadTimer(), 777.0);
}

int WaitForRelease(void* data)
{
    auto* release = static_cast<std::atomic<bool>*>(data);
    while (!release->load())
        Sleep(1);
    return 42;
}

TEST(CThread, ExitCodeIsStillActiveWhileRunningThenTheResult)
{
    std::atomic<bool> release{false};
    QOR::CThread* thread = QOR::CThread::Start(&WaitForRelease, &release);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread->m_ThreadId, 0u);
    EXPECT_EQ(thread->GetExitCode(), DWORD(STILL_ACTIVE));
    EXPECT_FALSE(thread->Terminate()); // a running thread is not stopped
    release = true;
    // The worker needs time to notice the flag, so the result is read only once the handle is
    // signalled.
    ASSERT_EQ(WaitForSingleObject(thread->m_Handle, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(thread->GetExitCode(), 42);
    EXPECT_TRUE(thread->Terminate());
}

TEST(CThread, ExitCodeOfABadHandleIsMinusOne)
{
    QOR::CThread thread;
    EXPECT_EQ(thread.GetExitCode(), -1);
    EXPECT_FALSE(thread.Terminate());
}
} // namespace
