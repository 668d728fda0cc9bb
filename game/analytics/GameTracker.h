#pragma once
// The thin facade every part of the game reports through: analytics events (name + optional
// parameters) and social app events (name + optional value to sum). Where they go is decided by
// the sinks installed at start-up; with none installed, events are only logged.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Kelvarin {

struct TrackerParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// One paid ad impression as the ad network reports it.
struct ImpressionData {
    std::string networkName;
    std::string adFormat;
    std::string adUnitIdentifier;
    double revenue = 0.0;
};

enum class TrackerSdk { Analytics, Social };

// Receives every event. Sinks are called on the main thread, in the order they were added.
class ITrackerSink {
public:
    virtual ~ITrackerSink() = default;
    virtual void OnEvent(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>& parameters,
                         std::optional<double> valueToSum) = 0;
};

// Appends one JSON line per event to a file:
// {"sdk":"analytics","name":"level_start","params":{...},"time":"2026-12-23T03:15:00.123Z"}
// (social events carry "value" when they have one). The file is opened per line in append mode
// so nothing is lost when the game stops at any moment.
class JsonLinesTrackerSink final : public ITrackerSink {
public:
    explicit JsonLinesTrackerSink(std::string filePath);
    void OnEvent(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>& parameters,
                 std::optional<double> valueToSum) override;
    [[nodiscard]] static nlohmann::json ToJson(TrackerSdk sdk, const std::string& name,
                                               const std::vector<TrackerParameter>& parameters,
                                               std::optional<double> valueToSum);

private:
    std::string path;
    bool reportedFailure = false;
};

class GameTracker final {
public:
    // The analytics SDK's standard ad-impression event and parameter names.
    static constexpr const char* AdImpressionEvent = "ad_impression";

    static void TrackerEvent(const std::string& eventName);
    static void TrackerEvent(const std::string& eventName, const std::vector<TrackerParameter>& parameters);
    static void TrackerForFb(const std::string& eventName, std::optional<double> valueToSum = std::nullopt);
    // Logs the six standard parameters under the standard event, then "Ad_Impression_Revenue",
    // then "ad_impression_copy".
    static void TrackerForAro(const ImpressionData& impression);

    static void AddSink(std::shared_ptr<ITrackerSink> sink);
    // Removes every sink (a new game scene starts clean).
    static void Reset();

private:
    static void Dispatch(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>& parameters,
                         std::optional<double> valueToSum);
};

}  // namespace Kelvarin
