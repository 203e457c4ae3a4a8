#include "QOR/engine/COperatingSystem.h"
#include "support/Skip.h"
#include "support/TempFolder.h"
#include "win32/Windows.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace
{
const std::string kGame = std::string(QOR_BINARY_DIR) + "/bin/qor";

// Keeps this test's instances apart from any game or test running beside it.
std::string Tag()
{
    return "entry-test-" + std::to_string(getpid());
}

struct Child
{
    pid_t pid = -1;
    int out = -1; // the child's standard output
};

Child StartGame(const std::string& appData)
{
    Child child;
    int fds[2];
    if (pipe(fds) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 &&
            std::strncmp(*e, "QOR_INSTANCE_TAG=", 17) != 0)
            env.push_back(*e);
    env.push_back("QOR_INSTANCE_TAG=" + Tag());
    env.push_back("XDG_DATA_HOME=" + appData);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = kGame;
    char* argv[] = {path.data(), nullptr};
    if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.out = fds[0];
    return child;
}

// Exit code, or -1 when it did not end within the time.
int WaitExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 100; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

TEST(GameEntry, SecondStartRaisesTheFirstAndClosingEndsWithOne)
{
    if (access(kGame.c_str(), X_OK) != 0)
        QOR_SKIP_OR_FAIL("the game is not built");
    qortest::TempFolder appData;
    setenv("QOR_INSTANCE_TAG", Tag().c_str(), 1); // for this process's own probes
    Child first = StartGame(appData.Path());
    ASSERT_GT(first.pid, 0);
    // Its first line is printed after it holds the instance lock.
    EXPECT_EQ(ReadLine(first.out).rfind("Info: ", 0), 0u);
    // Keep reading its diagnostics so a full pipe never stalls it.
    std::thread drain(
        [fd = first.out]
        {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0)
            {
            }
        });

    // Wait for its window, asking the way a second start does.
    HWND window = nullptr;
    for (int i = 0; i < 6000 && !window; ++i)
    {
        HANDLE probe = CreateMutexW(nullptr, FALSE, L"QOR_VALDERANS_PRESENT_GAME");
        ASSERT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
        window = FindWindowW(QOR::COperatingSystem::kClassName, nullptr);
        CloseHandle(probe);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(window, nullptr);

    Child second = StartGame(appData.Path());
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(WaitExit(second.pid, 30), 0);
    EXPECT_EQ(ReadLine(second.out), ""); // it never made an engine
    close(second.out);

    int status = 0;
    EXPECT_EQ(waitpid(first.pid, &status, WNOHANG), 0); // still running
    kill(first.pid, SIGTERM);                           // reaches the engine as a window close
    int code = WaitExit(first.pid, 60);
    if (code == -1)
    {
        kill(first.pid, SIGKILL);
        waitpid(first.pid, &status, 0);
    }
    EXPECT_EQ(code, 1);
    drain.join(); // ends with the child's output
    close(first.out);
    unsetenv("QOR_INSTANCE_TAG");
}
} // namespace
