/*
 * Reports game events to the log and to a list of sinks. The public tracking methods all end in
 * Dispatch, which writes one log line and then calls the sinks in the order they were added.
 * JsonLinesTrackerSink is one such sink and appends each event to a file as a line of JSON. The
 * sink list is shared by the whole process and lasts until Reset.
 */
#include "game/analytics/GameTracker.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <fstream>

namespace Kelvarin {
namespace {

// A function-local static is created on first use, so a sink can be added even while other statics
// are being initialised.
std::vector<std::shared_ptr<ITrackerSink>>& Sinks() {
    static std::vector<std::shared_ptr<ITrackerSink>> sinks;
    return sinks;
}

std::string UtcNowIso() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so the two cannot disagree. 5123 ms after the
    // epoch gives 123 here and prints as 1970-01-01T00:00:05.123Z.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
}

const char* SdkName(TrackerSdk sdk) { return sdk == TrackerSdk::Analytics ? "analytics" : "social"; }

}  // namespace

JsonLinesTrackerSink::JsonLinesTrackerSink(std::string filePath) : path(std::move(filePath)) {}

nlohmann::json JsonLinesTrackerSink::ToJson(TrackerSdk sdk, const std::string& name,
                                            const std::vector<TrackerParameter>& parameters,
                                            std::optional<double> valueToSum) {
    // Starts as an object so that an event without parameters writes {} instead of null.
    nlohmann::json params = nlohmann::json::object();
    for (const TrackerParameter& p : parameters) {
        // The visit keeps each value's JSON type, so numbers are not turned into strings. If a
        // name occurs twice, the later value wins.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    nlohmann::json line = {{"sdk", SdkName(sdk)}, {"name", name}, {"params", params}, {"time", UtcNowIso()}};
    // Sits beside "params", so it cannot clash with a parameter that is itself called "value".
    // Left out when there is no sum.
    if (valueToSum) line["value"] = *valueToSum;
    return line;
}

void JsonLinesTrackerSink::OnEvent(TrackerSdk sdk, const std::string& name,
                                   const std::vector<TrackerParameter>& parameters, std::optional<double> valueToSum) {
    // Opened in append mode for each event and closed on return, so earlier lines are kept and no
    // handle stays open between events.
    std::ofstream out(path, std::ios::app);
    if (out) out << ToJson(sdk, name, parameters, valueToSum).dump() << '\n';
    // Tested after the write, so a failed open and a failed write share one message. Later events
    // still try the file.
    if (!out && !reportedFailure) {
        reportedFailure = true;  // once: reporting never gets in the way of play
        Engine::Log::ErrorF("[GameTracker]: cannot append to {}", path);
    }
}

// The log line comes first, so an event is visible even with no sinks. An event "win" with level=3
// and a sum of 1.5 reads "[GameTracker]: analytics win level=3 value=1.5".
void GameTracker::Dispatch(TrackerSdk sdk, const std::string& name, const std::vector<TrackerParameter>& parameters,
                           std::optional<double> valueToSum) {
    std::string text = fmt::format("[GameTracker]: {} {}", SdkName(sdk), name);
    for (const TrackerParameter& p : parameters) {
        std::visit([&](const auto& v) { text += fmt::format(" {}={}", p.name, v); }, p.value);
    }
    if (valueToSum) text += fmt::format(" value={}", *valueToSum);
    Engine::Log::Info(text);
    // Copy: a sink may add or remove sinks.
    const auto sinks = Sinks();
    // The copied shared pointers keep a sink alive if it is removed during this loop; it still
    // receives the current event.
    for (const auto& sink : sinks) sink->OnEvent(sdk, name, parameters, valueToSum);
}

void GameTracker::TrackerEvent(const std::string& eventName) { Dispatch(TrackerSdk::Analytics, eventName, {}, {}); }

void GameTracker::TrackerEvent(const std::string& eventName, const std::vector<TrackerParameter>& parameters) {
    Dispatch(TrackerSdk::Analytics, eventName, parameters, {});
}

void GameTracker::TrackerForFb(const std::string& eventName, std::optional<double> valueToSum) {
    Dispatch(TrackerSdk::Social, eventName, {}, valueToSum);
}

// Sends one impression under three names with identical parameters, so adding up revenue across
// all three would count it three times. The revenue travels as a parameter, not as valueToSum.
void GameTracker::TrackerForAro(const ImpressionData& impression) {
    const std::vector<TrackerParameter> parameters = {
        {"ad_platform", std::string("appLovin")},
        {"ad_source", impression.networkName},
        {"ad_format", impression.adFormat},
        {"ad_unit_name", impression.adUnitIdentifier},
        {"value", impression.revenue},
        {"currency", std::string("USD")},
    };
    TrackerEvent(AdImpressionEvent, parameters);
    TrackerEvent("Ad_Impression_Revenue", parameters);
    TrackerEvent("ad_impression_copy", parameters);
}

// The sink must not be null, since Dispatch calls it unchecked. One added twice receives each
// event twice.
void GameTracker::AddSink(std::shared_ptr<ITrackerSink> sink) { Sinks().push_back(std::move(sink)); }

void GameTracker::Reset() { Sinks().clear(); }

}  // namespace Kelvarin
