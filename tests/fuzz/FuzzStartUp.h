#pragma once
// The start-up every target shares, run by its first input: the sine table,
// a stand-in host for the screen tree that lives as long as the process, and
// standard output sent away (bad input prints diagnostics by the thousand;
// sanitizer reports go to standard error).
#include "QOR/core/SinTable.h"
#include "support/DetachedEngine.h"

#include <cstdio>

namespace qortest
{
inline DetachedEngine& FuzzStartUp()
{
    static DetachedEngine* detached = []
    {
        if (!std::freopen("/dev/null", "w", stdout))
            std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        QOR::InitSinTable();
        return new DetachedEngine();
    }();
    return *detached;
}
} // namespace qortest
