#pragma once
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The generated data set lives beside the game executable; builds made with
// the data switched off have none, and the tests that read it skip (or fail,
// where skips are failures).
inline std::string DataSetRoot()
{
    return std::string(QOR_BINARY_DIR) + "/bin/Resources/";
}

#define QOR_REQUIRE_DATA_SET()                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!std::filesystem::exists(DataSetRoot() + "xml/config.xml"))                                      \
            QOR_SKIP_OR_FAIL("no generated data set in " << DataSetRoot());                                  \
    } while (0)
