/*
 * The two switches fall back to off when absent, while the preset list is read as required and has
 * no default here.
 */
#include "game/enemies/BalanceSettings.h"

namespace Kelvarin::Strandfire {

void ReadJson(const Engine::JsonReader& reader, BalanceSettings& out) {
    out.showDevText = reader.Optional<bool>("showDevText", false);
    out.disableDifficulty = reader.Optional<bool>("disableDifficulty", false);
    out.difficultyPresets = reader.Required<std::vector<DifficultySettings>>("difficultyPresets");
}

}  // namespace Kelvarin::Strandfire
