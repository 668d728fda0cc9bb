/*
 * Keeps the enemy rows in one vector, finds them by a linear search and passes stat updates on to
 * each row in turn. Lookups return pointers into that vector, so callers work on the shared row
 * and not on a copy.
 */
#include "game/enemies/EnemiesDatabase.h"

#include "engine/core/Log.h"
#include "game/enemies/EnemyEnumName.h"

namespace Kelvarin::Strandfire {

EnemyData* EnemiesDatabase::GetEnemyData(EnemyType type) {
    for (EnemyData& data : enemies) {
        if (data.enemyType == type) return &data;
    }
    // The text (with its stray " + ") is what the game has always logged.
    Engine::Log::Error("[Enemies Database] Enemy of type " + EnumName(type) + " + is not found!");
    return enemies.empty() ? nullptr : &enemies.front();
}

void EnemiesDatabase::InitialiseStatsRealation(int baseCharacterHealth, const std::vector<WeaponFirstStage>& weapons) {
    for (EnemyData& data : enemies) data.stats.InitialiseStatsRelation(baseCharacterHealth, weapons);
}

void EnemiesDatabase::SetCurrentCharacterStats(int characterHealth, float weaponDmg, const DifficultySettings& preset,
                                               WeaponType selectedWeapon) {
    for (EnemyData& data : enemies) data.stats.SetCurrentCreatureStats(characterHealth, weaponDmg, preset, selectedWeapon);
}

// Replaces the whole vector, so pointers obtained from GetEnemyData before a reload must not be
// used after it.
void ReadJson(const Engine::JsonReader& reader, EnemiesDatabase& out) {
    out.enemies = reader.Required<std::vector<EnemyData>>("enemies");
}

}  // namespace Kelvarin::Strandfire
