// Time from start to the first frame on screen: runs the game a few times
// with a preloaded hook that reports its first swap and ends it there. The
// first run warms the file cache and creates the profile folder; the median
// of the others is the warm figure. Meant to be run under X, with the
// generated data beside the game.
// Usage: startup_run [runs] [game executable]
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6;
    fs::path self = fs::canonical("/proc/self/exe").parent_path();
    fs::path game = argc > 2 ? fs::path(argv[2]) : self.parent_path() / "bin" / "qor";
    fs::path hook = self / "hooks" / "libfirst_frame_hook.so";
    if (!fs::exists(game) || !fs::exists(hook))
    {
        std::printf("startup_run: needs %s and %s\n", game.c_str(), hook.c_str());
        return 0;
    }
    fs::path home = fs::temp_directory_path() / ("qor-startup-" + std::to_string(getpid()));
    fs::create_directories(home);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return 1;
        auto start = std::chrono::steady_clock::now();
        pid_t child = fork();
        if (child == 0)
        {
            close(fds[0]);
            setenv("QOR_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
            setenv("LD_PRELOAD", hook.c_str(), 1);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (child < 0)
            return 1;
        // A game that shows nothing in time is ended, never left behind.
        char buffer[64] = {};
        ssize_t got = 0;
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 20000) == 1)
            got = read(fds[0], buffer, sizeof(buffer) - 1);
        close(fds[0]);
        if (got <= 0)
            kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (got <= 0)
        {
            std::printf("startup_run: run %d ended without a frame (status %d)\n", i + 1, status);
            continue;
        }
        // The hook reports steady_clock's clock (CLOCK_MONOTONIC) in nanoseconds.
        auto shown = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(std::atoll(buffer)));
        ms.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        std::printf("startup_run: run %d: %.1f ms to the first frame%s\n", i + 1, ms.back(),
                    i == 0 ? " (cold)" : "");
    }
    fs::remove_all(home);
    if (ms.size() < 2)
        return 0;
    std::vector<double> warm(ms.begin() + 1, ms.end());
    std::sort(warm.begin(), warm.end());
    std::printf("startup_run: %zu warm runs: median %.1f ms, best %.1f ms to the first frame\n", warm.size(),
                warm[warm.size() / 2], warm.front());
    return 0;
}
