// Named mutexes as abstract-namespace local sockets. The socket is named
// after the mutex and the user, and is held exactly as long as the process
// that bound it lives (the kernel drops it even after SIGKILL). The holder answers two
// requests on it, one line each: "FIND <class>" (is there a window of that
// class?) and "RAISE <class>" (restore and raise it), both answered "1" or "0".
#include "win32/Internal.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
using win32::detail::FromUtf8;
using win32::detail::ToUtf8;

bool MakeAddress(const std::string& mutexName, sockaddr_un* addr, socklen_t* len)
{
    // Per user, as a Windows mutex is per session: another user's instance
    // neither blocks this one nor answers its requests.
    std::string name = mutexName + "." + std::to_string(getuid());
    // Tests that start the game set a tag of their own, so that they never
    // meet a game or another test running beside them.
    if (const char* tag = std::getenv("QOR_INSTANCE_TAG"))
        if (*tag)
            name += std::string(".") + tag;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    // Leading NUL: the abstract namespace, no file in the file system.
    if (mutexName.empty() || name.size() + 1 > sizeof addr->sun_path)
        return false;
    std::memcpy(addr->sun_path + 1, name.data(), name.size());
    *len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

// The abstract namespace has no permissions: only the same user is served.
bool SameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (line.size() < 1024)
    {
        ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1 && c != '\n')
        {
            line.push_back(c);
            continue;
        }
        if (n == -1 && errno == EINTR)
            continue;
        break;
    }
    return line;
}

void SendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size())
    {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n == -1 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

void SetTimeouts(int fd, int milliseconds)
{
    timeval tv{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::string Answer(const std::string& request)
{
    if (request.rfind("FIND ", 0) == 0)
        return win32::detail::HasWindowOfClass(FromUtf8(request.c_str() + 5)) ? "1\n" : "0\n";
    if (request.rfind("RAISE ", 0) == 0)
    {
        std::wstring cls = FromUtf8(request.c_str() + 6);
        if (!win32::detail::HasWindowOfClass(cls))
            return "0\n";
        // SDL calls belong to the main thread: the message queue carries it out.
        win32::detail::PostRaiseRequest(cls);
        return "1\n";
    }
    return "0\n";
}

struct MutexObject : win32::detail::KernelObject
{
    std::string name;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    std::thread server;

    ~MutexObject() override
    {
        if (server.joinable())
        {
            char c = 'x';
            (void)!write(wakeFds[1], &c, 1);
            server.join();
        }
        for (int fd : {listenFd, wakeFds[0], wakeFds[1]})
            if (fd >= 0)
                close(fd);
    }

    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }

    void Serve()
    {
        for (;;)
        {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
            int n = poll(fds, 2, -1);
            if (n == -1 && errno == EINTR)
                continue;
            if (n <= 0 || (fds[1].revents & POLLIN))
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            SetTimeouts(client, 1000);
            if (SameUser(client))
                SendAll(client, Answer(ReadLine(client)));
            close(client);
        }
    }
};

// Names of mutexes that another process held when this one asked for them:
// FindWindowW asks those processes for their windows.
std::mutex g_remoteMutex;
std::vector<std::string> g_remoteNames;

struct RemoteWindow
{
    std::string mutexName;
    std::wstring className;
};
std::vector<std::unique_ptr<RemoteWindow>> g_remoteWindows;

bool Ask(const std::string& mutexName, const std::string& request)
{
    sockaddr_un addr;
    socklen_t len = 0;
    if (!MakeAddress(mutexName, &addr, &len))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    SetTimeouts(fd, 1000);
    bool yes = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0)
    {
        SendAll(fd, request + "\n");
        yes = ReadLine(fd) == "1";
    }
    close(fd);
    return yes;
}
} // namespace

namespace win32::detail
{
bool IsRemoteWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_remoteMutex);
    for (auto& w : g_remoteWindows)
        if (reinterpret_cast<HWND>(w.get()) == hwnd)
            return true;
    return false;
}

bool RaiseRemoteWindow(HWND hwnd)
{
    RemoteWindow target;
    {
        std::lock_guard<std::mutex> lock(g_remoteMutex);
        bool found = false;
        for (auto& w : g_remoteWindows)
            if (reinterpret_cast<HWND>(w.get()) == hwnd)
            {
                target = *w;
                found = true;
            }
        if (!found)
            return false;
    }
    return Ask(target.mutexName, "RAISE " + ToUtf8(target.className.c_str()));
}

HWND FindRemoteWindow(const std::wstring& className)
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(g_remoteMutex);
        names = g_remoteNames;
    }
    for (const std::string& name : names)
    {
        if (!Ask(name, "FIND " + ToUtf8(className.c_str())))
            continue;
        std::lock_guard<std::mutex> lock(g_remoteMutex);
        for (auto& w : g_remoteWindows)
            if (w->mutexName == name && w->className == className)
                return reinterpret_cast<HWND>(w.get());
        g_remoteWindows.push_back(std::make_unique<RemoteWindow>(RemoteWindow{name, className}));
        return reinterpret_cast<HWND>(g_remoteWindows.back().get());
    }
    return nullptr;
}
} // namespace win32::detail

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name)
{
    auto object = std::make_shared<MutexObject>();
    if (!name || !*name)
    {
        SetLastError(ERROR_SUCCESS);
        return win32::detail::RegisterHandle(object);
    }
    object->name = ToUtf8(name);
    sockaddr_un addr;
    socklen_t len = 0;
    if (!MakeAddress(object->name, &addr, &len))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    object->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (object->listenFd < 0)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (bind(object->listenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0)
    {
        bool taken = errno == EADDRINUSE;
        close(object->listenFd);
        object->listenFd = -1;
        if (!taken)
        {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(g_remoteMutex);
            g_remoteNames.push_back(object->name);
        }
        HANDLE handle = win32::detail::RegisterHandle(object);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    if (listen(object->listenFd, 8) != 0 || pipe2(object->wakeFds, O_CLOEXEC) != 0)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    MutexObject* raw = object.get();
    object->server = std::thread([raw] { raw->Serve(); });
    HANDLE handle = win32::detail::RegisterHandle(object);
    SetLastError(ERROR_SUCCESS);
    return handle;
}
