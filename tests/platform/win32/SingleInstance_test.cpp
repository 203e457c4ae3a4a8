/*
 * Checks across real processes that a named mutex reveals a running instance and that a second
 * instance can raise the first one's window. The parent tests start this same program again
 * through SpawnSelf with a filter for one child test and an environment variable that carries the
 * mutex name. The child tests skip themselves when their variable is absent. The parent learns the
 * outcome from the child's exit code or from a file the child creates.
 */
#include "support/TempFolder.h"
#include "support/Wait.h"
#include "win32/TestHooks.h"
#include "win32/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace
{
// Parent and child are the same program, so both use this name: one to register the window class,
// the other to find the window.
const wchar_t* const kClass = L"SingleInstanceTestClass";

// The process id keeps test runs at the same time apart. A child has another id, so it must be
// given the finished name and cannot build it itself.
std::wstring UniqueName(const char* what)
{
    std::string n = std::string("qor-test-") + what + "-" + std::to_string(getpid());
    return std::wstring(n.begin(), n.end());
}

// Starts this test program again, running only the named test, with one
// more environment variable.
pid_t SpawnSelf(const char* filter, const std::string& env)
{
    std::string exe(4096, '\0');
    // readlink writes no closing zero and returns the length, which is used to cut the string to
    // size.
    exe.resize(size_t(readlink("/proc/self/exe", exe.data(), exe.size() - 1)));
    std::string filterArg = std::string("--gtest_filter=") + filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    std::vector<char*> envp;
    // Only the pointers are copied, and the list must end with a null. The strings have to live
    // just until posix_spawn returns.
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    std::string extra = env;
    envp.push_back(extra.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

// Waits for the child while pumping messages, so raise requests are carried out.
int WaitPumping(pid_t pid)
{
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        MSG m{};
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        {
        }
        // WNOHANG returns at once while the child still runs, so the pumping goes on between the
        // checks.
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    // Collects the killed child so that it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
    return -2;
}

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

TEST(NamedMutex, ExistsWhileItsHolderKeepsIt)
{
    std::wstring name = UniqueName("local");
    HANDLE first = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    // Both calls return a valid handle; only the last error, read before another call can change
    // it, tells a new mutex from an existing one.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(first));
    // The name is free again only because both handles have been closed.
    HANDLE again = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    EXPECT_FALSE(CloseHandle(again));
}

TEST(NamedMutex, SecondInstanceFindsAndRaisesTheFirstWindow)
{
    std::wstring name = UniqueName("raise");
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &QuietProc;
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    HWND hwnd =
        CreateWindowExW(0, kClass, L"first", WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    int before = win32::GetRaiseRequestCount();

    std::string env = "QOR_SECOND_INSTANCE_OF=" + std::string(name.begin(), name.end());
    pid_t child = SpawnSelf("SecondInstanceChildProcess.Run", env);
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitPumping(child), 0);
    MSG m{};
    // The child can send its request and exit between the last pump and the exit check, so the
    // queue is pumped once more before counting.
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(win32::GetRaiseRequestCount(), before + 1);
    DestroyWindow(hwnd);
    CloseHandle(mutex);
}

// The child side of the test above; does nothing in an ordinary run.
TEST(SecondInstanceChildProcess, Run)
{
    const char* name = std::getenv("QOR_SECOND_INSTANCE_OF");
    if (!name)
        GTEST_SKIP() << "runs only as the second instance";
    std::string n = name;
    std::wstring wide(n.begin(), n.end());
    // The handle is not kept; it stays open until this process ends.
    CreateMutexW(nullptr, FALSE, wide.c_str());
    ASSERT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(FindWindowW(L"NoSuchClass", nullptr), nullptr);
    HWND other = FindWindowW(kClass, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(SetForegroundWindow(other));
}

TEST(NamedMutex, VanishesWhenItsHolderIsKilled)
{
    std::wstring name = UniqueName("killed");
    // A folder of its own: in a tree where this runs first, nothing else has
    // made the tests' temp root yet and the holder could not say it is ready.
    qortest::TempFolder folder;
    std::string ready = folder.PathOf("mutex-holder");
    std::string env = "QOR_HOLD_MUTEX=" + std::string(name.begin(), name.end()) + ":" + ready;
    pid_t child = SpawnSelf("MutexHolderChildProcess.Run", env);
    ASSERT_GT(child, 0);
    // The result is stored and asserted only after the child has been killed and collected, so a
    // failure leaves no holder behind.
    bool held = qortest::WaitUntil([&] { return access(ready.c_str(), F_OK) == 0; }, 30.0,
                                   std::chrono::milliseconds(10));
    HANDLE probe = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(probe);
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting makes sure the holder is gone before the name is tried
    // again.
    waitpid(child, &status, 0);
    std::remove(ready.c_str());
    ASSERT_TRUE(held);
    HANDLE after = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(after);
}

// The child side of the test above: holds the mutex until killed.
TEST(MutexHolderChildProcess, Run)
{
    const char* arg = std::getenv("QOR_HOLD_MUTEX");
    if (!arg)
        GTEST_SKIP() << "runs only as the holder";
    std::string a = arg;
    // Split at the first colon: the mutex name contains none, while the path after it may.
    std::string name = a.substr(0, a.find(':'));
    std::string ready = a.substr(a.find(':') + 1);
    std::wstring wide(name.begin(), name.end());
    CreateMutexW(nullptr, FALSE, wide.c_str());
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    // Created only once the mutex is held, since the parent takes the file as the sign to go on.
    if (FILE* f = std::fopen(ready.c_str(), "w"))
        std::fclose(f);
    // Longer than the parent's 30-second wait, yet limited, so a holder whose parent died still
    // ends.
    std::this_thread::sleep_for(std::chrono::seconds(60));
}
} // namespace
