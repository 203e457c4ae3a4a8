#pragma once
// The engine's one diagnostic channel: each call writes one line
// "Info: <message>" to standard output, flushed at once so a pipe sees it.
namespace QOR
{
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
