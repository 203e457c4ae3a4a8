#pragma once
#include <string>
#include <vector>

namespace datagen
{
// Runs one subcommand (args[0]) with its arguments; returns the exit code.
// Throws std::exception subclasses on bad arguments or failed generation.
int RunCommand(const std::vector<std::string>& args);
} // namespace datagen
