#pragma once
// Runs the game's command-line parser over `strandfire <arguments>` and keeps what it printed.
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AppTest {

struct Parsed {
    Strandfire::ParseResult result;
    std::string errors;  // what the parser printed to stderr
};

inline Parsed Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "strandfire");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    Parsed parsed{Strandfire::ParseCommandLine(static_cast<int>(argv.size()), argv.data()), {}};
    parsed.errors = testing::internal::GetCapturedStderr();
    return parsed;
}

}  // namespace AppTest
