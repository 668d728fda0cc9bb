#pragma once
// The balance controller's designer data (Settings/Difficulty.json):
//   {"showDevText": false, "disableDifficulty": false,
//    "difficultyPresets": [{"difficulty": "Easy", ...}, ...]}
#include "engine/content/JsonReader.h"
#include "game/enemies/DifficultySettings.h"

#include <vector>

namespace Kelvarin::Strandfire {

struct BalanceSettings {
    // The developer overlay with the level, power, upgrade gap and difficulty.
    bool showDevText = false;
    // Every level plays at Default.
    bool disableDifficulty = false;
    std::vector<DifficultySettings> difficultyPresets;
};

void ReadJson(const Engine::JsonReader& reader, BalanceSettings& out);

}  // namespace Kelvarin::Strandfire
