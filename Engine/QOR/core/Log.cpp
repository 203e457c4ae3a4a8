#include "QOR/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace QOR
{
namespace
{
std::mutex g_logMutex; // the loader thread logs too; keep lines whole
}

void LogInfo(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::fputs("Info: ", stdout);
    std::fputs(buffer, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace QOR
