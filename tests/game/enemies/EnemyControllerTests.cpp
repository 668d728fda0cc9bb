/*
 * Checks the arithmetic that fits enemy stats to the player. The fixture builds a three-row
 * database by hand and gives it to the controller, whose Initialise works out ratios against the
 * base character and each weapon. OnLevelWillBeStarted then turns those ratios into hit points,
 * damage and heals for the current health, gun and preset. The tests read the results from the
 * same rows, so a reference taken earlier shows the new values.
 */
#include "tests/game/enemies/EnemyTestWorld.h"

#include "game/enemies/EnemiesDatabase.h"

#include <climits>
#include <cmath>
#include <limits>

using namespace EnemyTest;
using Kelvarin::DuoInt;
using Kelvarin::Strandfire::EnemiesDatabase;
using Kelvarin::Strandfire::EnemyData;
using Kelvarin::Strandfire::EnemyStats;
using Kelvarin::Strandfire::EnemyType;
using Kelvarin::Strandfire::TruncateToInt;

namespace {

EnemyData Row(EnemyType type, float hp, DuoInt damage, DuoInt heal) {
    EnemyData data;
    data.enemyType = type;
    data.enemyTemplate.Name = "Enemy";
    data.stats.hp = hp;
    data.stats.damage = damage;
    data.stats.healForPlayer = heal;
    return data;
}

TEST(EnemyStatsMath, TruncationTowardsZeroAndNonFiniteToTheSmallestInt) {
    const float inf = std::numeric_limits<float>::infinity();
    // Values are cut towards zero, so -3.7 gives -3 and not -4. Infinities, NaN and 3.0e9 don't
    // fit an int, and a plain cast of them is undefined in C++, so the result is fixed as INT_MIN.
    // The last value is the largest float below 2^31 and must still pass unchanged.
    const std::pair<float, int> cases[] = {{22.5f, 22},   {37.99f, 37},       {-3.7f, -3},           {0.0f, 0},
                                           {inf, INT_MIN}, {-inf, INT_MIN},   {std::nanf(""), INT_MIN},
                                           {3.0e9f, INT_MIN}, {2147483520.0f, 2147483520}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(TruncateToInt(value), expected) << value;
}

class EnemyControllerTest : public EnemyWorld {
protected:
    // The order matters: the rows, the roster and the balance have to stand before Initialise,
    // which relates the first to the others.
    void SetUp() override {
        EnemyWorld::SetUp();
        // Pistol: damage middle 20, heal middle 15. BatMelee: 17.5 and 25.5 go to the even 18 and 26.
        // Demo: a damage range of 0 makes every relation infinite.
        database.enemies = {Row(EnemyType::Pistol, 1000.0f, {15, 25}, {10, 20}),
                            Row(EnemyType::BatMelee, 1800.0f, {15, 20}, {21, 30}),
                            Row(EnemyType::Demo, 1000.0f, {0, 0}, {10, 20})};
        StartRoster();
        StartBalance(AllPresets());
        enemies.SetDatabase(&database);
        enemies.Initialise();
    }
    // Gives a reference into the live row, not a copy, which lets a test hold it across a level
    // start. A type without a row would yield the first row instead.
    [[nodiscard]] EnemyStats& Stats(EnemyType type) { return EnemyController::GetEnemyData(type)->stats; }

    EnemiesDatabase database;
};

TEST_F(EnemyControllerTest, GameStartRelatesDamageHitPointsAndHealsToTheBaseCharacterAndEachWeapon) {
    EXPECT_EQ(EnemyController::BaseCharacterHealth(), 100);
    const EnemyStats& pistol = Stats(EnemyType::Pistol);
    // This is health over damage, 100 / 20, so five average hits kill the base character. The heal
    // ratio below is 15 / 20.
    EXPECT_FLOAT_EQ(pistol.enemyDmgToPlayerHp, 5.0f);
    EXPECT_FLOAT_EQ(pistol.restoredHpToDamage, 0.75f);
    ASSERT_EQ(pistol.enemyHpToCreatureDmgRelations.size(), 2u);
    EXPECT_EQ(pistol.enemyHpToCreatureDmgRelations[0].weapon, WeaponType::Minigun);
    EXPECT_FLOAT_EQ(pistol.enemyHpToCreatureDmgRelations[0].enemyHpToCreatureDmg, 20.0f);  // 1000 / 50
    EXPECT_EQ(pistol.enemyHpToCreatureDmgRelations[1].weapon, WeaponType::Shotgun);
    EXPECT_FLOAT_EQ(pistol.enemyHpToCreatureDmgRelations[1].enemyHpToCreatureDmg, 25.0f);  // 1000 / 40

    const EnemyStats& melee = Stats(EnemyType::BatMelee);
    EXPECT_FLOAT_EQ(melee.enemyDmgToPlayerHp, 100.0f / 18.0f);
    EXPECT_FLOAT_EQ(melee.restoredHpToDamage, 26.0f / 18.0f);
}

TEST_F(EnemyControllerTest, LevelStartRescalesToTheCharacterTheGunAndThePreset) {
    CharactersController::SelectedCharacter()->UpgradeCharacter();  // health 150
    EnemyController::Links().GetPlayerGunDamage = [] { return DuoInt{60, 60}; };
    PlayLevel(0);
    BalanceController::UpdateDifficulty();
    ASSERT_EQ(BalanceController::CurrentDifficulty(), Difficulty::Easy);  // 22 asked, 14 + 10 held
    EnemyController::OnLevelWillBeStarted();

    const EnemyStats& pistol = Stats(EnemyType::Pistol);
    EXPECT_FLOAT_EQ(pistol.creatureDamage, 60.0f);
    EXPECT_EQ(pistol.calculatedHp, 1200);                    // 60 x 20 with the minigun
    // The factor k is the average hit that keeps the five-hit ratio at the new health. Against the
    // row's middle of 20 it scales the range by 30 / 20 = 1.5, and both ends are then truncated.
    EXPECT_EQ(pistol.calculatedDamage, (DuoInt{22, 37}));    // k = 150 / 5 = 30: 22.5, 37.5
    EXPECT_EQ(pistol.calculatedHpForPlayer, (DuoInt{15, 30}));  // the heal range x 150 / 100
    EXPECT_EQ(pistol.difficulty.difficulty, Difficulty::Easy);
    // The preset's factor is applied to the range already scaled for health, and 19.5 is cut to
    // 19.
    EXPECT_EQ(pistol.HpForPlayer(), (DuoInt{19, 39}));       // x 1.3: 19.5, 39

    const EnemyStats& demo = Stats(EnemyType::Demo);
    // The infinite relation makes k = 150 / infinity = 0, which is then divided by a damage middle
    // of 0.
    EXPECT_EQ(demo.calculatedDamage, (DuoInt{INT_MIN, INT_MIN})) << "0 / 0 is not a number";

    // Switching the weapon changes only the designer-relation hit points, at the next level start.
    WeaponsController::SelectWeapon(WeaponType::Shotgun);
    // Selecting a weapon alone leaves the row as it was.
    EXPECT_EQ(pistol.calculatedHp, 1200);
    EnemyController::OnLevelWillBeStarted();
    EXPECT_EQ(pistol.calculatedHp, 1500);  // 60 x 25
    EXPECT_EQ(pistol.HpForPlayer(), (DuoInt{19, 39}));
}

TEST_F(EnemyControllerTest, WithoutALinkTheGunDamageIsTheWeaponsTotal) {
    EnemyController::OnLevelWillBeStarted();
    EXPECT_FLOAT_EQ(Stats(EnemyType::Pistol).creatureDamage, 50.0f);  // stage 1 of the minigun, 45..55
    EXPECT_EQ(Stats(EnemyType::Pistol).difficulty.difficulty, Difficulty::Default) << "no level yet";
    // The character still has its base 100 health, so the heal range stays 10..20 until the
    // Default preset's 1.5 is applied.
    EXPECT_EQ(Stats(EnemyType::Pistol).HpForPlayer(), (DuoInt{15, 30}));  // 10..20 x 1.5
}

TEST_F(EnemyControllerTest, AnUnknownTypeIsReportedAndTheFirstRowServes) {
    Engine::LogCapture log;
    // The fixture has no Sniper row, so the lookup logs the miss and falls back to the first row.
    const EnemyData* data = EnemyController::GetEnemyData(EnemyType::Sniper);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->enemyType, EnemyType::Pistol);
    EXPECT_TRUE(log.Contains("[Enemies Database] Enemy of type Sniper + is not found!"));

    // Without rows there is no first one to fall back on, so callers must be ready for null.
    EnemiesDatabase empty;
    EXPECT_EQ(empty.GetEnemyData(EnemyType::Pistol), nullptr);
}

}  // namespace
