#pragma once
// One row of the enemies database: the type, the object template its enemies are made from, its
// tuning and its icon.
//   {"enemyType": "Pistol", "enemyTemplate": "Enemy_Pistol", "icon": "Enemies/Pistol",
//    "iconTint": "#FFFFFF", "stats": {...EnemyStats...}}
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/EnemyType.h"
#include "game/level/TemplateRef.h"

#include <string>

namespace Kelvarin::Strandfire {

struct EnemyData {
    EnemyType enemyType = EnemyType::Pistol;
    LevelSystem::TemplateRef enemyTemplate;
    EnemyStats stats;
    std::string icon;
    Engine::Color iconTint{1.0f, 1.0f, 1.0f, 1.0f};
};

void ReadJson(const Engine::JsonReader& reader, EnemyData& out);

}  // namespace Kelvarin::Strandfire
