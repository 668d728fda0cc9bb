/*
 * Reads a level type's icon template from JSON and builds its preview pool. Reading comes first,
 * because the pool takes its name and factory from the template.
 */
#include "game/level/LevelTypeSettings.h"

namespace Kelvarin::LevelSystem {

void LevelTypeSettings::Initialise() {
    previewPool = std::make_unique<Engine::ObjectPool>(previewObject.Name, previewObject.MakeFactory(), 0, true);
}

void ReadJson(const Engine::JsonReader& reader, LevelTypeSettings& out) {
    out.levelType = reader.Required<LevelType>("levelType");
    out.previewObject = TemplateRef::Read(reader, "previewObject", true);
}

}  // namespace Kelvarin::LevelSystem
