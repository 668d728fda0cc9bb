#pragma once
// MonsterLevelAttributes: maximum hit points and the damage of one attack for every enemy type at
// enemy levels 1 to 200. Built in code, once: HP(level) = 1000 + (level - 1) x the type's HP step
// and damage(level) = 20 + (level - 1) x its damage step. Every value is a whole number below
// 2^24, so the floats hold them exactly.
//
// Fall-backs: a type without a row gives 10000 HP / 100 damage; a level outside 1..200 gives the
// row's level-100 value.
//
// The table never changes after construction; Instance() is the one the game reads (built on
// first use, before any level loads).
#include "game/enemies/EnemyType.h"

#include <unordered_map>
#include <vector>

namespace Kelvarin::Strandfire {

class MonsterLevelAttributes final {
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 200;
    static constexpr int FallbackLevel = 100;
    static constexpr float BaseHp = 1000.0f;
    static constexpr float BaseDamage = 20.0f;
    static constexpr float UnknownTypeHp = 10000.0f;
    static constexpr float UnknownTypeDamage = 100.0f;

    MonsterLevelAttributes();

    [[nodiscard]] static const MonsterLevelAttributes& Instance();

    [[nodiscard]] float GetHp(int level, EnemyType type) const;
    [[nodiscard]] float GetDamage(int level, EnemyType type) const;

    // Per-level steps (hit points, damage); 0 for a type without a row.
    [[nodiscard]] float IncreasingForHp(EnemyType type) const;
    [[nodiscard]] float IncreasingForDamage(EnemyType type) const;

private:
    using LevelRow = std::vector<float>;  // [level - 1]
    [[nodiscard]] static float Lookup(const std::unordered_map<EnemyType, LevelRow>& table, int level, EnemyType type,
                                      float unknownType);

    std::unordered_map<EnemyType, LevelRow> levelForDamage;
    std::unordered_map<EnemyType, LevelRow> levelForHP;
    std::unordered_map<EnemyType, float> increasingForDamage;
    std::unordered_map<EnemyType, float> increasingForHp;
};

}  // namespace Kelvarin::Strandfire
