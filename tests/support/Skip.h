#pragma once
// A test that cannot run on this machine (no OpenGL device, no generated data
// set, no built game) skips; with QOR_NO_SKIPS set in the environment, as CI
// sets it, it fails instead, so a broken set-up never passes unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qortest
{
inline bool SkipsAreFailures()
{
    const char* value = std::getenv("QOR_NO_SKIPS");
    return value && *value && std::strcmp(value, "0") != 0;
}
} // namespace qortest

#define QOR_SKIP_OR_FAIL(message)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (::qortest::SkipsAreFailures())                                                                   \
            GTEST_FAIL() << message << " (QOR_NO_SKIPS is set)";                                             \
        else                                                                                                 \
            GTEST_SKIP() << message;                                                                         \
    } while (0)
