#pragma once
// Test-only: everything a call printed on standard output (LogInfo lines).
#include <gtest/gtest.h>

#include <string>

namespace qortest
{
template <typename F> std::string Printed(F&& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}
} // namespace qortest
