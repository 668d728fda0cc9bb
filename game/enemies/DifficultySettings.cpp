/*
 * Reads one preset: the difficulty itself must be present, while a factor left out becomes 1, and
 * each factor's range is 0 to 100.
 */
#include "game/enemies/DifficultySettings.h"

namespace Kelvarin::Strandfire {

void ReadJson(const Engine::JsonReader& reader, DifficultySettings& out) {
    out.difficulty = reader.Required<Difficulty>("difficulty");
    out.healthMult = reader.Optional<float>("healthMult", 1.0f, {0.0f, 100.0f});
    out.damageMult = reader.Optional<float>("damageMult", 1.0f, {0.0f, 100.0f});
    out.restoredHpMult = reader.Optional<float>("restoredHpMult", 1.0f, {0.0f, 100.0f});
}

}  // namespace Kelvarin::Strandfire
