#pragma once
// An interrupted endless run, kept in the game-data entry "wujin_level_save_data":
// {"time":75,"round":2,"buffers":[{"bufferType":4,"value":0.2,"duration":-1}]}.
#include "game/buffs/PlayerBuffer.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Kelvarin::LevelSystem {

struct WuJinSaveData {
    int time = 0;   // seconds survived so far
    int round = 0;  // waves cleared so far
    std::vector<Buffer::PlayerBuffer> buffers;  // the active buffs
};

inline void to_json(nlohmann::ordered_json& json, const WuJinSaveData& data) {
    json = nlohmann::ordered_json{{"time", data.time}, {"round", data.round}, {"buffers", data.buffers}};
}

inline void from_json(const nlohmann::ordered_json& json, WuJinSaveData& data) {
    data.time = json.at("time").get<int>();
    data.round = json.at("round").get<int>();
    data.buffers = json.at("buffers").get<std::vector<Buffer::PlayerBuffer>>();
}

}  // namespace Kelvarin::LevelSystem
