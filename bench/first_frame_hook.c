// Preloaded into the game by startup_run: at the first swap it writes the
// monotonic time in nanoseconds to the descriptor named in
// QOR_FIRST_FRAME_FD and ends the process.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window)
{
    void (*real)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real)
        real(window);
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const char* fd = getenv("QOR_FIRST_FRAME_FD");
    if (fd)
        dprintf(atoi(fd), "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    _exit(0);
}
