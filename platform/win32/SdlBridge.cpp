#include "win32/SdlBridge.h"

#include <map>
#include <mutex>

namespace win32
{
namespace
{
std::mutex g_bridgeMutex;
// The handle is the SDL window pointer itself, tagged through this table so
// that only known windows are handed back.
std::map<HWND, SDL_Window*>& Table()
{
    static std::map<HWND, SDL_Window*> table;
    return table;
}
} // namespace

SDL_Window* SdlWindowFromHwnd(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_bridgeMutex);
    auto it = Table().find(hwnd);
    return it == Table().end() ? nullptr : it->second;
}

HWND HwndFromSdlWindow(SDL_Window* window)
{
    if (!window)
        return nullptr;
    HWND hwnd = reinterpret_cast<HWND>(window);
    std::lock_guard<std::mutex> lock(g_bridgeMutex);
    Table()[hwnd] = window;
    return hwnd;
}

void ForgetHwnd(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_bridgeMutex);
    Table().erase(hwnd);
}
} // namespace win32
