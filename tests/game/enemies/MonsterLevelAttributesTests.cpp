/*
 * Checks the enemy health and damage table against a straight line per type: 1000 health and 20
 * damage at level 1, plus a fixed step for each further level. The first test pins level 100 to
 * literal numbers, then walks levels 1 to 200 using the table's own steps. The second covers the
 * answers for levels and types that the table does not hold.
 */
#include "game/enemies/MonsterLevelAttributes.h"

#include "game/enemies/EnemyEnumName.h"

#include <gtest/gtest.h>

using Kelvarin::Strandfire::EnemyType;
using Kelvarin::Strandfire::MonsterLevelAttributes;

namespace {

// The literals fix the steps independently of the table's getters: Pistol health is 1000 + 99 *
// 3000 = 298000 and its damage 20 + 99 * 2 = 218.
TEST(MonsterLevelAttributes, LevelOneHundredOfEveryTypeMatchesTheCurve) {
    struct Row {
        EnemyType type;
        float hp;
        float damage;
    };
    const Row rows[] = {
        {EnemyType::Pistol, 298000, 218},    {EnemyType::BatMelee, 496000, 119},   {EnemyType::Demo, 991000, 515},
        {EnemyType::Sniper, 149500, 416},    {EnemyType::Rifle, 199000, 218},      {EnemyType::Cowboy, 444520, 218},
        {EnemyType::Grenader, 397000, 317},  {EnemyType::Shotguner, 248500, 218},  {EnemyType::BossBomber, 6931000, 416},
        {EnemyType::BossSniper, 2971000, 218},
    };
    const MonsterLevelAttributes& table = MonsterLevelAttributes::Instance();
    for (const Row& row : rows) {
        const std::string name = Kelvarin::Strandfire::EnumName(row.type);
        EXPECT_EQ(table.GetHp(100, row.type), row.hp) << name;
        EXPECT_EQ(table.GetDamage(100, row.type), row.damage) << name;
        EXPECT_EQ(table.GetHp(1, row.type), 1000.0f) << name;
        EXPECT_EQ(table.GetDamage(1, row.type), 20.0f) << name;
        // Exact at every level: the float sums never round.
        for (int level = 1; level <= 200; ++level) {
            // Exact comparison holds because these sums are whole numbers below 2^24, where float
            // still represents every integer; the largest here is 1000 + 199 * 70000 = 13931000.
            EXPECT_EQ(table.GetHp(level, row.type), 1000.0f + static_cast<float>(level - 1) * table.IncreasingForHp(row.type))
                << name << " level " << level;
            EXPECT_EQ(table.GetDamage(level, row.type),
                      20.0f + static_cast<float>(level - 1) * table.IncreasingForDamage(row.type))
                << name << " level " << level;
        }
    }
}

// An out-of-range level is not clamped to the nearest end: 0 and 201 both answer as level 100. A
// type without a row gets 10000 health and 100 damage, at level 1 as well as at 100.
TEST(MonsterLevelAttributes, LevelsAndTypesOutsideTheTableFallBack) {
    struct Case {
        int level;
        EnemyType type;
        float hp;
        float damage;
    };
    const Case cases[] = {
        {0, EnemyType::Pistol, 298000, 218},          // below the table: level 100
        {-5, EnemyType::Demo, 991000, 515},
        {1, EnemyType::BatMelee, 1000, 20},
        {50, EnemyType::Demo, 1000 + 49 * 10000, 265},
        {50, EnemyType::BatMelee, 1000 + 49 * 5000, 69},
        {200, EnemyType::Cowboy, 1000 + 199 * 4480, 20 + 199 * 2},
        {200, EnemyType::BossBomber, 1000 + 199 * 70000, 20 + 199 * 4},
        {201, EnemyType::Cowboy, 444520, 218},         // above the table: level 100
        {201, EnemyType::BossSniper, 2971000, 218},
        {1, static_cast<EnemyType>(7), 10000, 100},    // a type without a row
        {100, static_cast<EnemyType>(-1), 10000, 100},
    };
    const MonsterLevelAttributes& table = MonsterLevelAttributes::Instance();
    for (const Case& c : cases) {
        // The type is printed as a number because some cases use values that are not among the
        // table's types.
        EXPECT_EQ(table.GetHp(c.level, c.type), c.hp) << "level " << c.level << " type " << static_cast<int>(c.type);
        EXPECT_EQ(table.GetDamage(c.level, c.type), c.damage) << "level " << c.level << " type " << static_cast<int>(c.type);
    }
}

}  // namespace
