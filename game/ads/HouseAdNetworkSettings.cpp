/*
 * Turns a JSON file into the settings value that the house ad network runs on. Load parses the
 * text, checks the kind of each known key, reading numbers through ReadNumber, and finally pulls
 * rates and times into range. The result is all or nothing: one value of the wrong kind discards
 * the whole file, while unknown keys are ignored.
 */
#include "game/ads/HouseAdNetworkSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Game::AD {

namespace {

constexpr const char* LogPrefix = "[House Ads]";

// Reads a number at `key` into `value` when present; false (nothing changed) when it is not a number.
template <typename T>
bool ReadNumber(const nlohmann::json& json, const char* key, T& value) {
    // A missing key counts as success, so the default stays in `value` and the && chains in Load
    // go on to the next key.
    if (!json.contains(key)) return true;
    const nlohmann::json& item = json.at(key);
    if (!item.is_number()) return false;
    const double number = item.get<double>();
    if (!std::isfinite(number)) return false;
    value = static_cast<T>(number);
    return true;
}

}  // namespace

HouseAdNetworkSettings HouseAdNetworkSettings::Load(const std::filesystem::path& file) {
    HouseAdNetworkSettings settings;
    std::error_code error;
    // With the error_code overload a failed query does not throw. A missing path or a directory
    // gives the defaults without a log line.
    if (!std::filesystem::is_regular_file(file, error)) return settings;
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last two arguments turn exceptions off and allow comments in the file. Malformed or
    // empty text gives a discarded value, which is not an object and so ends in the branch below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
    if (!json.is_object()) {
        Engine::Log::ErrorF("{}: {} is not a JSON object; the network keeps its defaults", LogPrefix, file.string());
        return settings;
    }
    // Values go into a second object, so a bad key found late cannot leave earlier ones applied:
    // the failure path returns the untouched `settings`.
    HouseAdNetworkSettings read;
    bool ok = ReadNumber(json, "initLatencySeconds", read.initLatencySeconds) &&
              ReadNumber(json, "initFailureRate", read.initFailureRate) &&
              ReadNumber(json, "loadLatencySeconds", read.loadLatencySeconds) &&
              ReadNumber(json, "fillRate", read.fillRate) && ReadNumber(json, "failureRate", read.failureRate);
    if (ok && json.contains("seed")) {
        // Only a non-negative integer passes: 1 is accepted, while -1 or 1.0 rejects the file.
        ok = json["seed"].is_number_unsigned();
        if (ok) read.seed = json["seed"].get<std::uint64_t>();
    }
    if (ok && json.contains("networkName")) {
        ok = json["networkName"].is_string();
        if (ok) read.networkName = json["networkName"].get<std::string>();
    }
    for (const char* group : {"revenue", "countdownSeconds"}) {
        if (!ok || !json.contains(group)) continue;
        const nlohmann::json& values = json[group];
        ok = values.is_object();
        if (!ok) break;
        if (group == std::string("revenue")) {
            ok = ReadNumber(values, "interstitial", read.interstitialRevenue) && ReadNumber(values, "rewarded", read.rewardedRevenue);
        } else {
            ok = ReadNumber(values, "interstitial", read.interstitialCountdownSeconds) &&
                 ReadNumber(values, "rewarded", read.rewardedCountdownSeconds);
        }
    }
    if (!ok) {
        Engine::Log::ErrorF("{}: {} holds a value of the wrong kind; the network keeps its defaults", LogPrefix, file.string());
        return settings;
    }
    // A fillRate of 1.5 becomes 1 and a loadLatencySeconds of -2 becomes 0. Revenues stay as read,
    // because a negative one is allowed.
    const auto rate = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    const auto seconds = [](float value) { return std::max(0.0f, value); };
    read.initFailureRate = rate(read.initFailureRate);
    read.fillRate = rate(read.fillRate);
    read.failureRate = rate(read.failureRate);
    read.initLatencySeconds = seconds(read.initLatencySeconds);
    read.loadLatencySeconds = seconds(read.loadLatencySeconds);
    read.interstitialCountdownSeconds = seconds(read.interstitialCountdownSeconds);
    read.rewardedCountdownSeconds = seconds(read.rewardedCountdownSeconds);
    Engine::Log::InfoF("{}: settings from {}", LogPrefix, file.string());
    return read;
}

}  // namespace Game::AD
