#pragma once
// The enemy types of the game (designer data, data/Enemies/EnemiesDatabase.json):
//   {"enemies": [EnemyData, ...]}
// Looked up by type when rooms spawn enemies. The calculated stats of every row are prepared at
// game start and refreshed at every level start (EnemyController).
#include "game/enemies/EnemyData.h"

#include <vector>

namespace Kelvarin::Strandfire {

class EnemiesDatabase final {
public:
    std::vector<EnemyData> enemies;

    // The first row of that type. A miss is logged and gives the first row; null only for an
    // empty database.
    [[nodiscard]] EnemyData* GetEnemyData(EnemyType type);
    // InitialiseStatsRelation on every row, against the weapons' first upgraded stages.
    void InitialiseStatsRealation(int baseCharacterHealth, const std::vector<WeaponFirstStage>& weapons);
    // SetCurrentCreatureStats on every row with one preset for all.
    void SetCurrentCharacterStats(int characterHealth, float weaponDmg, const DifficultySettings& preset,
                                  WeaponType selectedWeapon);
};

void ReadJson(const Engine::JsonReader& reader, EnemiesDatabase& out);

}  // namespace Kelvarin::Strandfire
