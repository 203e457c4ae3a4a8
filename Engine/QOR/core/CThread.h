#pragma once
#include "win32/WinTypes.h"

namespace QOR
{
// Runs one function on a second thread. A started thread object lives for
// the rest of the process; nobody frees it or waits for the thread.
class CThread
{
public:
    typedef int (*Callback)(void* userData);

    virtual ~CThread() = default;

    // The thread's exit code: 259 while it still runs, -1 when it cannot be read.
    virtual int GetExitCode();
    // True when the thread was stopped. A running thread cannot be stopped
    // safely on this platform, so that fails; a finished one succeeds.
    virtual bool Terminate();

    // The thread's entry: returns callback(user data), the thread's exit code.
    static DWORD StartRoutine(void* thread);
    // Allocates a thread object and starts callback(userData) on a new thread
    // at normal priority; null when the thread could not be made.
    static CThread* Start(Callback callback, void* userData);

    Callback m_Callback = nullptr;
    void* m_UserData = nullptr;
    HANDLE m_Handle = nullptr;
    DWORD m_ThreadId = 0;
};
} // namespace QOR
