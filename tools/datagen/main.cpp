// qor_datagen: makes the game's data files. One subcommand per generator;
// every run is deterministic, so the build can compare outputs by time stamp.
#include "Commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        return datagen::RunCommand(args);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "qor_datagen: %s\n", e.what());
        return 1;
    }
}
