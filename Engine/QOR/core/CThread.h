#pragma once
#include "win32/WinTypes.h"

namespace QOR
{
// Runs one function on a second thread. Whoever starts it owns the object;
// deleting it lets go of the handle but neither stops nor waits for the
// thread (Join does that), which may still read its user data.
class CThread
{
public:
    typedef int (*Callback)(void* userData);

    virtual ~CThread();

    // The thread's exit code: 259 while it still runs, -1 when it cannot be read.
    virtual int GetExitCode();
    // True when the thread was stopped. A running thread cannot be stopped
    // safely on this platform, so that fails; a finished one succeeds.
    virtual bool Terminate();
    // Waits until the function has returned; at once when it already has.
    void Join();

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
