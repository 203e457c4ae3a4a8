#include "win32/Internal.h"

#include <map>
#include <mutex>

namespace win32::detail
{
namespace
{
std::mutex g_handleMutex;
// Never destroyed: objects behind open handles live until the process ends,
// and whatever they point to must stay reachable until then.
std::map<HANDLE, std::shared_ptr<KernelObject>>& g_handles =
    *new std::map<HANDLE, std::shared_ptr<KernelObject>>();
} // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object)
{
    HANDLE handle = object.get();
    std::lock_guard<std::mutex> lock(g_handleMutex);
    g_handles[handle] = std::move(object);
    return handle;
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_handleMutex);
    auto it = g_handles.find(handle);
    return it == g_handles.end() ? nullptr : it->second;
}
} // namespace win32::detail

using namespace win32::detail;

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> object;
    {
        std::lock_guard<std::mutex> lock(g_handleMutex);
        auto it = g_handles.find(handle);
        if (it == g_handles.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        g_handles.erase(it);
    }
    // The object ends here unless a running thread still holds it.
    object.reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}
