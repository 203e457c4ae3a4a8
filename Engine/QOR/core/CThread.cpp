/*
 * Wraps one system thread: Start allocates the object and launches the thread, StartRoutine
 * forwards to the callback on it, and the remaining methods work through the stored handle.
 */
#include "QOR/core/CThread.h"

#include "win32/Windows.h"

namespace QOR
{
CThread::~CThread()
{
    if (m_Handle)
        CloseHandle(m_Handle);
}

void CThread::Join()
{
    if (m_Handle)
        WaitForSingleObject(m_Handle, INFINITE);
}

int CThread::GetExitCode()
{
    DWORD code = 0;
    if (!GetExitCodeThread(m_Handle, &code))
        return -1;
    return int(code);
}

bool CThread::Terminate()
{
    return TerminateThread(m_Handle, 3) != FALSE;
}

DWORD CThread::StartRoutine(void* thread)
{
    CThread* self = static_cast<CThread*>(thread);
    return DWORD(self->m_Callback(self->m_UserData));
}

CThread* CThread::Start(Callback callback, void* userData)
{
    CThread* thread = new CThread();
    // Set before CreateThread, because the new thread may read both fields before that call
    // returns.
    thread->m_Callback = callback;
    thread->m_UserData = userData;
    thread->m_Handle = CreateThread(nullptr, 0, &CThread::StartRoutine, thread, 0, &thread->m_ThreadId);
    if (!thread->m_Handle)
    {
        // The handle is null here, so the destructor closes nothing.
        delete thread;
        return nullptr;
    }
    SetThreadPriority(thread->m_Handle, THREAD_PRIORITY_NORMAL);
    return thread;
}
} // namespace QOR
