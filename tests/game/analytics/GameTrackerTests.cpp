/*
 * Checks what GameTracker hands to its sinks and when PlayTimeMarks triggers events. A recording
 * sink, registered anew for each test, collects what the tracker sends. The play-time tests feed
 * frame lengths by hand, and the last test adds a second sink that writes JSON lines to a
 * temporary file.
 */
#include "game/analytics/GameTracker.h"
#include "game/analytics/PlayTimeMarks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Kelvarin;

namespace {

// Keeps what reached the sinks as "sdk:name".
class RecordingSink final : public ITrackerSink {
public:
    std::vector<std::string> events;
    // Filled together with events, so an entry belongs to the event at the same index, until a
    // test clears only one of the two lists.
    std::vector<std::vector<TrackerParameter>> parameters;
    void OnEvent(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>& params,
                 std::optional<double>) override {
        events.push_back(std::string(sdk == TrackerSdk::Analytics ? "a:" : "s:") + name);
        parameters.push_back(params);
    }
};

class GameTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameTracker::Reset();
        sink = std::make_shared<RecordingSink>();
        GameTracker::AddSink(sink);
    }
    void TearDown() override { GameTracker::Reset(); }
    std::shared_ptr<RecordingSink> sink;
};

}  // namespace

TEST_F(GameTrackerTest, AdImpressionIsReportedThreeTimesWithSixParameters) {
    GameTracker::TrackerForAro({"AdColony", "REWARDED", "unit-7", 0.0125});
    EXPECT_EQ(sink->events, (std::vector<std::string>{"a:ad_impression", "a:Ad_Impression_Revenue", "a:ad_impression_copy"}));
    const auto& p = sink->parameters[1];
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].name, "ad_platform");
    // std::get throws if the variant holds another type, so these checks also pin the type of each
    // value.
    EXPECT_EQ(std::get<std::string>(p[0].value), "appLovin");
    EXPECT_EQ(std::get<std::string>(p[1].value), "AdColony");
    EXPECT_DOUBLE_EQ(std::get<double>(p[4].value), 0.0125);
    EXPECT_EQ(std::get<std::string>(p[5].value), "USD");
}

TEST_F(GameTrackerTest, PlayTimeMarksFireAfterMarkPlusOneSecondThenEveryMark) {
    PlayTimeMarks marks(0, 0);
    // These 7800 frames make 130 seconds. A third mark would be due at 181, which leaves plenty of
    // room for rounding in the summed frame times.
    for (int i = 0; i < 130 * 60; ++i) marks.Advance(1.0f / 60.0f);
    // 130 s on day 0: the one-minute mark at 61 s and 121 s, each with its social event.
    EXPECT_EQ(sink->events, (std::vector<std::string>{"a:mins_1_d0", "s:fb_mobile_search", "a:mins_1_d0",
                                                      "s:fb_mobile_search"}));
}

TEST_F(GameTrackerTest, PlayTimeMarksByDay) {
    struct Case {
        int day;
        int realDay;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {2, 1, {"a:mins_1_d2", "s:fb_mobile_tutorial_completion"}},
        {1, 7, {"a:mins_1_d1"}},  // a week in: no social event
        {3, 3, {}},               // fourth calendar day: tracking is off
    };
    for (const Case& c : cases) {
        sink->events.clear();
        PlayTimeMarks marks(c.day, c.realDay);
        // 62 seconds pass the first mark at 61 but not the next at 121, so a case sees one round
        // of events at most.
        for (int i = 0; i < 62; ++i) marks.Advance(1.0f);
        EXPECT_EQ(sink->events, c.expected) << "day " << c.day;
    }
    sink->events.clear();
    PlayTimeMarks once(0, 0);
    once.Advance(5.0f);  // a long frame counts one second only
    for (int i = 0; i < 59; ++i) once.Advance(1.0f);
    EXPECT_TRUE(sink->events.empty());  // 60 counted: the mark needs 61
    once.Advance(1.0f);
    EXPECT_EQ(sink->events.front(), "a:mins_1_d0");
}

TEST_F(GameTrackerTest, JsonLinesSinkAppendsOneLinePerEvent) {
    const auto dir = std::filesystem::temp_directory_path() / ("tracker-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "analytics.jsonl";
    // The sink appends, so lines left in an old file would break the count of exactly two.
    std::filesystem::remove(file);
    GameTracker::AddSink(std::make_shared<JsonLinesTrackerSink>(file.string()));
    GameTracker::TrackerEvent("level_start");
    GameTracker::TrackerForFb("Ad_Impression_Revenue", 0.5);
    // The sink is still registered while the file is read, so each line must have been written out
    // by the time the tracker call returns.
    std::ifstream in(file);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_FALSE(std::getline(in, extra));
    const auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["sdk"], "analytics");
    EXPECT_EQ(a["name"], "level_start");
    EXPECT_TRUE(a["params"].is_object());
    EXPECT_TRUE(a["time"].is_string());
    const auto b = nlohmann::json::parse(second);
    EXPECT_EQ(b["sdk"], "social");
    EXPECT_DOUBLE_EQ(b["value"].get<double>(), 0.5);
    std::filesystem::remove_all(dir);
}
