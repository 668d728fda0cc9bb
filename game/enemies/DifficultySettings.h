#pragma once
// One difficulty preset (designer data in Settings/Difficulty.json). Of the three factors only
// restoredHpMult reaches play today: it scales the heal drops (EnemyStats::HpForPlayer).
#include "engine/content/JsonReader.h"
#include "game/enemies/Difficulty.h"

namespace Kelvarin::Strandfire {

struct DifficultySettings {
    Difficulty difficulty = Difficulty::Default;
    float healthMult = 1.0f;
    float damageMult = 1.0f;
    float restoredHpMult = 1.0f;
};

// {"difficulty": "Easy", "healthMult": 1, "damageMult": 1, "restoredHpMult": 1.2}
void ReadJson(const Engine::JsonReader& reader, DifficultySettings& out);

}  // namespace Kelvarin::Strandfire
