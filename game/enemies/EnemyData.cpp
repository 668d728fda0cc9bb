/*
 * Reads one enemy row from JSON: the type and stats are required, while a missing icon becomes an
 * empty name and a missing tint white.
 */
#include "game/enemies/EnemyData.h"

namespace Kelvarin::Strandfire {

void ReadJson(const Engine::JsonReader& reader, EnemyData& out) {
    out.enemyType = reader.Required<EnemyType>("enemyType");
    out.enemyTemplate = LevelSystem::TemplateRef::Read(reader, "enemyTemplate", true);
    out.stats = reader.Required<EnemyStats>("stats");
    out.icon = reader.Optional<std::string>("icon", "");
    out.iconTint = reader.Optional<Engine::Color>("iconTint", {1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace Kelvarin::Strandfire
