#include "GameEntry.h"

#include <cstdio>

int main()
{
    // Diagnostics are whole lines: a pipe sees each one at once.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return game::GameEntry();
}
