// Test entry point: quiet console (captures still see every line).
#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleEnabled(std::getenv("STRANDFIRE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
