/*
 * Turns the ad settings JSON into an AdIntegrationData, starting from the struct's defaults and
 * overwriting only what the file supplies in the right type. Load opens and parses the file, then
 * hands the root object to small readers that each check one key. An absent key is passed over
 * silently, while a wrong type is logged and leaves the target as it was, so one bad entry does
 * not stop the rest from being read.
 */
#include "game/ads/AdIntegrationData.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace Game::AD {

namespace {

constexpr const char* LogPrefix = "[Ads]";

// The contains check must come first, because indexing a const JSON object with a missing key is
// undefined. An empty string counts as a text and does overwrite the default.
void ReadText(const nlohmann::json& json, const char* key, std::string& value, const std::string& where) {
    if (!json.contains(key)) return;
    if (json[key].is_string()) {
        value = json[key].get<std::string>();
    } else {
        Engine::Log::ErrorF("{}: {}: \"{}\" is not a text", LogPrefix, where, key);
    }
}

void ReadFlag(const nlohmann::json& json, const char* key, bool& value, const std::string& where) {
    if (!json.contains(key)) return;
    if (json[key].is_boolean()) {
        value = json[key].get<bool>();
    } else {
        Engine::Log::ErrorF("{}: {}: \"{}\" is not true or false", LogPrefix, where, key);
    }
}

// Fills one platform's three unit keys. The platform name is appended to the log location, so a
// bad key under android in a.json is reported as a.json.android.
void ReadUnits(const nlohmann::json& json, const char* platform, std::string& banner, std::string& inter,
               std::string& reward, const std::string& where) {
    if (!json.contains(platform)) return;
    const nlohmann::json& units = json[platform];
    if (!units.is_object()) {
        Engine::Log::ErrorF("{}: {}: \"{}\" is not an object", LogPrefix, where, platform);
        return;
    }
    const std::string inside = where + "." + platform;
    ReadText(units, "bannerKey", banner, inside);
    ReadText(units, "interKey", inter, inside);
    ReadText(units, "rewardKey", reward, inside);
}

}  // namespace

AdIntegrationData AdIntegrationData::Load(const std::filesystem::path& file) {
    AdIntegrationData data;
    std::ifstream in(file);
    if (!in) {
        Engine::Log::ErrorF("{}: {} is missing; the ad settings keep their defaults", LogPrefix, file.string());
        return data;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The designer files carry comments.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
    // Parsing runs without exceptions, so malformed or empty text yields a discarded value, which
    // is not an object either and ends here along with arrays and plain values.
    if (!json.is_object()) {
        Engine::Log::ErrorF("{}: {} is not a JSON object; the ad settings keep their defaults", LogPrefix, file.string());
        return data;
    }
    const std::string where = file.filename().string();
    // Preset so that an absent or non-text entry behaves like "Max". That name needs no branch
    // below, since the struct already defaults to it.
    std::string platform = "Max";
    ReadText(json, "integrationPlatform", platform, where);
    if (platform == "None") {
        data.integrationPlatform = AdIntegrationPlatform::None;
    } else if (platform == "TopOn") {
        data.integrationPlatform = AdIntegrationPlatform::TopOn;
    } else if (platform != "Max") {
        Engine::Log::ErrorF("{}: {}: integrationPlatform \"{}\" is not None, Max or TopOn; Max is used", LogPrefix, where, platform);
    }
    ReadFlag(json, "isSkipAd", data.isSkipAd, where);
    ReadFlag(json, "offRew", data.offRew, where);
    MaxIntegrationSettings& s = data.integration;
    ReadText(json, "maxSdkKey", s.maxSdkKey, where);
    ReadUnits(json, "android", s.androidBannerKey, s.androidInterKey, s.androidRewardKey, where);
    ReadUnits(json, "ios", s.iosBannerKey, s.iosInterKey, s.iosRewardKey, where);
    ReadText(json, "bannerUnitId", s.bannerUnitId, where);
    ReadText(json, "nativeOverlayUnitId", s.nativeOverlayUnitId, where);
    return data;
}

}  // namespace Game::AD
