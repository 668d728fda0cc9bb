/*
 * Sends messages through the process-wide log into a file in a fresh temporary folder, then looks
 * at what is on disk. One test forces the file past its size cap several times and checks which
 * old files remain; the other sets the same path twice and expects both messages in one file. Both
 * switch the log away from the file before reading its text.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "strandfire-log-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The log target outlives the test, so it is switched before the folder goes away.
        Engine::Log::SetFile("");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    std::filesystem::path folder;
};

}  // namespace

TEST_F(LogFileTest, TheFileIsCappedAndOnlyTheNewestOldFilesAreKeptAcrossRuns) {
    constexpr std::size_t Cap = 4096;
    const std::string path = (folder / "strandfire.log").string();
    const std::string filler(100, 'x');
    // Three runs on the same data folder, each writing about four caps' worth.
    for (int run = 0; run < 3; ++run) {
        Engine::Log::SetFile(path, Cap, 2);
        // Each line is longer than its 100 filler characters, so 160 lines exceed 16,000 bytes and
        // pass the 4096-byte cap several times per run.
        for (int i = 0; i < 160; ++i) Engine::Log::InfoF("[Test]: run {} line {} {}", run, i, filler);
    }
    Engine::Log::Info("[Test]: the last line");
    Engine::Log::SetFile("");

    EXPECT_TRUE(Exists("strandfire.log"));
    EXPECT_TRUE(Exists("strandfire.1.log"));
    EXPECT_TRUE(Exists("strandfire.2.log"));
    EXPECT_FALSE(Exists("strandfire.3.log"));
    std::size_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_LE(entry.file_size(), Cap) << entry.path();
        total += entry.file_size();
    }
    // The current file plus two old ones, each within the cap: at most 3 * 4096 = 12288 bytes.
    EXPECT_LE(total, 3 * Cap);
    EXPECT_NE(Read("strandfire.log").find("[Test]: the last line"), std::string::npos);
    EXPECT_NE(Read("strandfire.1.log").find("run 2 line"), std::string::npos);
}

TEST_F(LogFileTest, ANewRunAppendsToTheFileOfTheLastRun) {
    const std::string path = (folder / "strandfire.log").string();
    Engine::Log::SetFile(path);
    Engine::Log::Info("[Test]: first run");
    Engine::Log::SetFile(path);
    Engine::Log::Error("[Test]: second run");
    Engine::Log::SetFile("");
    const std::string text = Read("strandfire.log");
    EXPECT_NE(text.find("[Test]: first run"), std::string::npos);
    EXPECT_NE(text.find("[Test]: second run"), std::string::npos);
    // Setting the same path again must not rotate the file.
    EXPECT_FALSE(Exists("strandfire.1.log"));
}
