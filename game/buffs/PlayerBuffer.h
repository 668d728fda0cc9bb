#pragma once
// One buff: an offer, a grant, an active table entry or a saved snapshot entry. What `value`
// means depends on where the record is (seconds for WuDi; a multiplier in an offer, the
// increment in a grant or snapshot, the total factor in the active table).
#include "game/buffs/BufferType.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace Kelvarin::Buffer {

struct PlayerBuffer {
    BufferType bufferType = BufferType::WuDi;
    float value = 0.0f;
    // Whole seconds; NoCountdown lasts until the buff table is cleared at the next level load.
    int duration = 0;

    static constexpr int NoCountdown = -1;
};

// The double whose shortest text is the float's shortest text: 0.2f is written as 0.2, not as
// 0.20000000298023224, and reads back as the same float.
inline double ShortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

// JSON form stored in saved endless runs: {"bufferType":4,"value":0.2,"duration":-1}.
inline void to_json(nlohmann::ordered_json& json, const PlayerBuffer& buffer) {
    json = nlohmann::ordered_json{{"bufferType", static_cast<int>(buffer.bufferType)},
                                  {"value", ShortestDouble(buffer.value)},
                                  {"duration", buffer.duration}};
}

inline void from_json(const nlohmann::ordered_json& json, PlayerBuffer& buffer) {
    buffer.bufferType = static_cast<BufferType>(json.at("bufferType").get<int>());
    buffer.value = json.at("value").get<float>();
    buffer.duration = json.at("duration").get<int>();
}

}  // namespace Kelvarin::Buffer
