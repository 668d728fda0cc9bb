// A headless run is a pure function of its seed, content and save: two runs of the shipped game
// with the autopilot, on fresh folders and the same seed, send the same analytics events in the
// same order and leave the same save, byte for byte. The clock of the calendar is pinned (the save
// notes when the game was left); worker results land at fixed frames.
#include "tests/scenarios/GameScenario.h"

#include "game/persistence/GameUtil.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The analytics lines without their wall-clock stamps.
std::vector<std::string> Events(const std::filesystem::path& folder) {
    std::vector<std::string> events;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            events.push_back("unreadable: " + line);
            continue;
        }
        event.erase("time");
        events.push_back(event.dump());
    }
    return events;
}

struct Played {
    std::vector<std::string> events;
    std::string save;
    std::vector<std::string> progress;
};

Played PlayFor(float seconds, const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("strandfire-determinism-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Played run;
    {
        Scenario::Launch game(folder, /*autoplay=*/true);
        game.RunSeconds(seconds);
        // Without the wall time the autopilot notes per level.
        static const std::regex wall(R"( \([0-9.]+ wall s\))");
        for (const std::string& line : game.progress) run.progress.push_back(std::regex_replace(line, wall, ""));
    }
    run.events = Events(folder);
    run.save = ReadAll(folder / "save");
    std::filesystem::remove_all(folder);
    return run;
}

}  // namespace

TEST(DeterminismScenario, TheSameSeedPlaysTheSameGameAndLeavesTheSameSave) {
    Kelvarin::GameUtil::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)); });
    const Played first = PlayFor(120.0f, "a");
    const Played second = PlayFor(120.0f, "b");
    Kelvarin::GameUtil::SetClock({});

    ASSERT_GT(first.events.size(), 5u);
    EXPECT_EQ(first.progress, second.progress);
    EXPECT_EQ(first.events, second.events);
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(first.save, second.save);
}
