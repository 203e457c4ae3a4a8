/*
 * Runs each requested thread as a detached C++ thread behind a Windows-style handle. CreateThread
 * shares one ThreadObject between the handle table and the new thread, which stores its result
 * there when the start routine returns. Waits and exit-code queries find that object again through
 * the handle and read it under its mutex.
 */
#include "win32/Internal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Counting starts at 1 because a t_threadId of 0 marks a thread that has no id yet.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

struct ThreadObject : win32::detail::KernelObject
{
    LPTHREAD_START_ROUTINE start = nullptr;
    LPVOID param = nullptr;
    DWORD id = 0;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (milliseconds == INFINITE)
        {
            // Testing done covers both a thread that ended before the wait began and a spurious
            // wake-up.
            ended.wait(lock, [this] { return done; });
            return WAIT_OBJECT_0;
        }
        bool finished =
            ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done; });
        return finished ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
};

std::shared_ptr<ThreadObject> ThreadFromHandle(HANDLE handle)
{
    return std::dynamic_pointer_cast<ThreadObject>(win32::detail::LookupHandle(handle));
}
} // namespace

DWORD GetCurrentThreadId()
{
    if (t_threadId == 0)
        t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD,
                    DWORD* threadId)
{
    if (!start)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->start = start;
    object->param = param;
    // The creator picks the id, so *threadId is filled in before the start routine can run.
    object->id = g_nextThreadId.fetch_add(1);
    if (threadId)
        *threadId = object->id;
    HANDLE handle = win32::detail::RegisterHandle(object);
    try
    {
        // The thread holds its own reference: it may outlive its handle.
        std::thread(
            [object]
            {
                // Set before the routine runs, or GetCurrentThreadId inside it would draw a second
                // id.
                t_threadId = object->id;
                // Runs without the mutex, so that timed waits and exit-code queries are not held
                // up meanwhile.
                DWORD code = object->start(object->param);
                std::lock_guard<std::mutex> lock(object->mutex);
                object->exitCode = code;
                object->done = true;
                object->ended.notify_all();
            })
            .detach();
    }
    catch (...)
    {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return handle;
}

BOOL SetThreadPriority(HANDLE thread, int)
{
    // Every thread runs at the normal priority here.
    return ThreadFromHandle(thread) ? TRUE : FALSE;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto object = ThreadFromHandle(thread);
    if (!object || !exitCode)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(object->mutex);
    *exitCode = object->exitCode;
    return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD)
{
    auto object = ThreadFromHandle(thread);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(object->mutex);
    // A thread that has already ended counts as success and keeps its own exit code.
    if (object->done)
        return TRUE;
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
