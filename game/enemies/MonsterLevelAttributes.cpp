/*
 * Expands a small list of per-level steps into full tables of hit points and damage, one row per
 * enemy type. The constructor does all the arithmetic; the getters only look values up, with
 * Lookup() handling unknown types and levels out of range.
 */
#include "game/enemies/MonsterLevelAttributes.h"

#include <array>

namespace Kelvarin::Strandfire {
namespace {

// What one level adds for a type. A type needs exactly one entry: a second would append another
// run of levels to the same row.
struct Steps {
    EnemyType type;
    float hp;
    float damage;
};

// The game's difficulty curve, in the enum's order.
constexpr std::array<Steps, 10> LevelSteps{{
    {EnemyType::Pistol, 3000.0f, 2.0f},
    {EnemyType::BatMelee, 5000.0f, 1.0f},
    {EnemyType::Demo, 10000.0f, 5.0f},
    {EnemyType::Sniper, 1500.0f, 4.0f},
    {EnemyType::Rifle, 2000.0f, 2.0f},
    {EnemyType::Cowboy, 4480.0f, 2.0f},
    {EnemyType::Grenader, 4000.0f, 3.0f},
    {EnemyType::Shotguner, 2500.0f, 2.0f},
    {EnemyType::BossBomber, 70000.0f, 4.0f},
    {EnemyType::BossSniper, 30000.0f, 2.0f},
}};

}  // namespace

MonsterLevelAttributes::MonsterLevelAttributes() {
    for (const Steps& steps : LevelSteps) {
        increasingForHp[steps.type] = steps.hp;
        increasingForDamage[steps.type] = steps.damage;
        // References to unordered_map elements stay valid when later insertions rehash the map.
        LevelRow& hp = levelForHP[steps.type];
        LevelRow& damage = levelForDamage[steps.type];
        hp.reserve(MaxLevel);
        damage.reserve(MaxLevel);
        hp.push_back(BaseHp);
        damage.push_back(BaseDamage);
        // Each level adds the step to the one before (the sums stay exact in single precision).
        for (int level = MinLevel; level < MaxLevel; ++level) {
            hp.push_back(hp.back() + steps.hp);
            damage.push_back(damage.back() + steps.damage);
        }
    }
}

// The local static is built on the first call, and C++ guarantees a single construction even with
// concurrent callers.
const MonsterLevelAttributes& MonsterLevelAttributes::Instance() {
    static const MonsterLevelAttributes table;
    return table;
}

// Level n sits at index n - 1. Pistol at level 3 reads index 2, 1000 + 2 x 3000 = 7000 HP; level 0
// or 201 reads index 99 instead, 298000 HP.
float MonsterLevelAttributes::Lookup(const std::unordered_map<EnemyType, LevelRow>& table, int level, EnemyType type,
                                     float unknownType) {
    const auto it = table.find(type);
    if (it == table.end()) return unknownType;
    const LevelRow& row = it->second;
    if (level < MinLevel || level > static_cast<int>(row.size())) return row[FallbackLevel - 1];
    return row[static_cast<size_t>(level - 1)];
}

float MonsterLevelAttributes::GetHp(int level, EnemyType type) const {
    return Lookup(levelForHP, level, type, UnknownTypeHp);
}

float MonsterLevelAttributes::GetDamage(int level, EnemyType type) const {
    return Lookup(levelForDamage, level, type, UnknownTypeDamage);
}

float MonsterLevelAttributes::IncreasingForHp(EnemyType type) const {
    const auto it = increasingForHp.find(type);
    return it != increasingForHp.end() ? it->second : 0.0f;
}

// Uses find() because operator[] would insert a missing type and cannot be called on a const map.
float MonsterLevelAttributes::IncreasingForDamage(EnemyType type) const {
    const auto it = increasingForDamage.find(type);
    return it != increasingForDamage.end() ? it->second : 0.0f;
}

}  // namespace Kelvarin::Strandfire
