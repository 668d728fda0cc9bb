/*
 * Builds a colour and opacity profile from keys and samples it at a given time. FromJson checks
 * the entries and collects them in two lists, the constructor sorts each list, and Evaluate
 * samples them separately and joins the results into one colour. Sample depends on that sorting,
 * and the accessors give out the keys as read-only, so callers cannot disturb the order through
 * them.
 */
#include "game/ui/Gradient.h"

#include "engine/ui/UiJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

// The blend of the two keys around `time`, held flat outside the first and last key.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    // Expects keys in ascending time. `get` picks the value to blend out of a key, which lets
    // colours and alphas share this code.
    if (keys.empty()) return fallback;
    // These two checks leave only times strictly between the first and last key, so the loop finds
    // a key on either side. A single key is answered here as well.
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after the time. Two inner keys at 0.5 therefore make a hard
        // step: 0.5 itself reads the first, and later times blend from the second.
        if (time > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // For keys at 0.25 and 0.75 with values 0 and 1, a time of 0.6 gives a span of 0.5 and t =
        // 0.35 / 0.5 = 0.7, so the result is 0.7.
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * t;
    }
    return get(keys.back());
}

// Leaves `out` untouched on failure. A number outside the range is clamped without an error, so
// 1.5 becomes 1.
bool ReadTime(const nlohmann::json& entry, const std::string& path, std::vector<std::string>& errors, float& out) {
    if (!entry.is_object() || !entry.contains("time") || !entry["time"].is_number()) {
        errors.push_back(path + ".time: a number from 0 to 1 is expected");
        return false;
    }
    out = std::clamp(entry["time"].get<float>(), 0.0f, 1.0f);
    return true;
}

}  // namespace

// Sorting here and not in FromJson also covers keys passed in directly. Their times are not
// clamped on that path.
Gradient::Gradient(std::vector<GradientColorKey> colorKeysIn, std::vector<GradientAlphaKey> alphaKeysIn)
    : colorKeys(std::move(colorKeysIn)), alphaKeys(std::move(alphaKeysIn)) {
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Engine::Color Gradient::Evaluate(float time) const {
    // The fourth component is only a filler: opacity comes from the alpha keys, and an alpha
    // inside a key's colour is ignored.
    const Engine::Vector4 rgb = Sample(colorKeys, time, Engine::Vector4(1.0f), [](const GradientColorKey& k) {
        return Engine::Vector4(k.color.r, k.color.g, k.color.b, 1.0f);
    });
    const float alpha = Sample(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

// Either list may be left out without an error. A node that is not an object gives an empty
// gradient, which reads as opaque white.
Gradient Gradient::FromJson(const nlohmann::json& j, const std::string& path, std::vector<std::string>& errors) {
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (!j.is_object()) {
        errors.push_back(path + ": an object with colorKeys and alphaKeys is expected");
        return {};
    }
    if (j.contains("colorKeys")) {
        const nlohmann::json& list = j["colorKeys"];
        if (!list.is_array()) errors.push_back(path + ".colorKeys: an array is expected");
        // The array test is repeated in the loop condition so that a value reported as no array is
        // not walked.
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const std::string at = path + ".colorKeys[" + std::to_string(i) + "]";
            GradientColorKey key;
            // A bad entry drops only itself, and its index goes into the message, as in
            // ".colorKeys[2].time".
            if (!ReadTime(list[i], at, errors, key.time)) continue;
            if (!list[i].contains("color") || !Engine::UiJson::ReadColor(list[i]["color"], key.color)) {
                errors.push_back(at + ".color: a colour (\"#RRGGBB\" or [r, g, b]) is expected");
                continue;
            }
            colors.push_back(key);
        }
    }
    if (j.contains("alphaKeys")) {
        const nlohmann::json& list = j["alphaKeys"];
        if (!list.is_array()) errors.push_back(path + ".alphaKeys: an array is expected");
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const std::string at = path + ".alphaKeys[" + std::to_string(i) + "]";
            GradientAlphaKey key;
            if (!ReadTime(list[i], at, errors, key.time)) continue;
            if (!list[i].contains("alpha") || !list[i]["alpha"].is_number()) {
                errors.push_back(at + ".alpha: a number from 0 to 1 is expected");
                continue;
            }
            // Clamped without an error, like the time.
            key.alpha = std::clamp(list[i]["alpha"].get<float>(), 0.0f, 1.0f);
            alphas.push_back(key);
        }
    }
    return Gradient(std::move(colors), std::move(alphas));
}

}  // namespace Kelvarin
