/*
 * Reads an enemy type's tuning and scales it to the player's progress in two steps.
 * InitialiseStatsRelation turns the tuning into ratios against the base health and each weapon's
 * first stage; SetCurrentCreatureStats multiplies those ratios by the current health and weapon
 * damage. HpForPlayer then applies the stored difficulty. The order is therefore ReadJson, the
 * relations, the level values, and last the heal range. Float results become whole numbers through
 * TruncateToInt.
 */
#include "game/enemies/EnemyStats.h"

#include "engine/core/Log.h"
#include "game/enemies/EnemyEnumName.h"

#include <climits>
#include <cmath>

namespace Kelvarin::Strandfire {
namespace {

// Shared limits for the reader. They start at zero because zero has a meaning for some fields,
// such as a fleeDistance of 0 for an enemy that never flees.
constexpr Engine::Range<float> Distance{0.0f, 10'000.0f};
constexpr Engine::Range<float> Seconds{0.0f, 3'600.0f};
constexpr Engine::Range<float> Factor{0.0f, 1'000.0f};

// An integer range {"firstValue", "secondValue"} with first <= second, both >= 0.
DuoInt ReadRange(const Engine::JsonReader& parent, std::string_view key, DuoInt fallback, bool required) {
    // Only an optional key may fall back when absent. A required one goes on to the reads below,
    // so that its absence is treated as an error in the data.
    if (!required && !parent.Has(key)) return fallback;
    const Engine::JsonReader range = parent.Object(key);
    const DuoInt value{range.Required<int>("firstValue"), range.Required<int>("secondValue")};
    // Two tests cover both ends, since a second value not below a first value of 0 or more cannot
    // be negative: 5..5 passes, 25..15 and -1..5 fail. The IsObject test keeps a value of the
    // wrong kind from also being reported as a bad range.
    if (range.IsObject() && (value.firstValue < 0 || value.secondValue < value.firstValue)) {
        parent.FailAt(key, "a range with 0 <= firstValue <= secondValue",
                      fmt::format("{}..{}", value.firstValue, value.secondValue));
    }
    return value;
}

DuoFloat ReadFloatRange(const Engine::JsonReader& parent, std::string_view key, DuoFloat fallback) {
    if (!parent.Has(key)) return fallback;
    const Engine::JsonReader range = parent.Object(key);
    const DuoFloat value{range.Required<float>("firstValue"), range.Required<float>("secondValue")};
    if (range.IsObject() && (value.firstValue < 0.0f || value.secondValue < value.firstValue)) {
        parent.FailAt(key, "a range with 0 <= firstValue <= secondValue");
    }
    return value;
}

}  // namespace

int TruncateToInt(float value) {
    // 2^31 is exact in float; anything at or past it (or NaN, infinity) does not fit.
    constexpr float Limit = 2147483648.0f;
    // The check comes before the cast because casting a float that does not fit an int is
    // undefined in C++. The lower bound is itself allowed, as -2^31 is a valid int. Inside the
    // limits 7.9 gives 7 and -7.9 gives -7.
    if (!std::isfinite(value) || value >= Limit || value < -Limit) return INT_MIN;
    return static_cast<int>(value);
}

// Needs the tuning to be read already. With a base health of 100 and damage 15..25 the mean is 20,
// so enemyDmgToPlayerHp is 5: the number of average hits that use up the base health.
void EnemyStats::InitialiseStatsRelation(int baseCharacterHealth, const std::vector<WeaponFirstStage>& weapons) {
    const float damageMean = static_cast<float>(damage.Lerp(0.5f));
    enemyDmgToPlayerHp = static_cast<float>(baseCharacterHealth) / damageMean;
    // Cleared first, so a repeated call replaces the relations and does not add a second set.
    enemyHpToCreatureDmgRelations.clear();
    enemyHpToCreatureDmgRelations.reserve(weapons.size());
    for (const WeaponFirstStage& weapon : weapons) {
        // The number of average first-stage hits the enemy survives: hp 1000 against a mean of 50
        // gives 20.
        enemyHpToCreatureDmgRelations.push_back({weapon.weapon, hp / static_cast<float>(weapon.damage.Lerp(0.5f))});
    }
    // Healing as a share of the enemy's own mean damage: a heal of 10..20 has mean 15, and 15 / 20
    // gives 0.75.
    restoredHpToDamage = static_cast<float>(healForPlayer.Lerp(0.5f)) / damageMean;
}

// InitialiseStatsRelation must have run before this. Until then the relation list is empty and
// enemyDmgToPlayerHp, a divisor below, is 0.
void EnemyStats::SetCurrentCreatureStats(int characterHealth, float weaponDmg, const DifficultySettings& preset,
                                         WeaponType selectedWeapon) {
    creatureDamage = weaponDmg;
    difficulty = preset;
    const HpToWeaponRelation* relation = nullptr;
    // The first match wins if a weapon is listed twice.
    for (const HpToWeaponRelation& entry : enemyHpToCreatureDmgRelations) {
        if (entry.weapon == selectedWeapon) {
            relation = &entry;
            break;
        }
    }
    if (relation != nullptr) {
        // Keeps the number of hits to kill steady as the weapon grows: a relation of 20 and a
        // weapon damage of 80 give 1600.
        calculatedHp = TruncateToInt(creatureDamage * relation->enemyHpToCreatureDmg);
    } else {
        Engine::Log::Error("[Enemies Database] No hit-point relation for weapon " + EnumName(selectedWeapon));
        // Only the hit points are lost without a relation; damage and healing below do not depend
        // on the weapon and are still calculated.
        calculatedHp = 0;
    }
    // The mean damage that takes the same share of the current health as the tuned damage took of
    // the base health. With 200 health and a relation of 5, k is 40.
    const float k = static_cast<float>(characterHealth) / enemyDmgToPlayerHp;
    const float damageMean = static_cast<float>(damage.Lerp(0.5f));
    // Each end keeps its proportion to the mean, so the spread scales along: with k = 40, damage
    // 15..25 around 20 becomes 30..50.
    calculatedDamage = {TruncateToInt(k * static_cast<float>(damage.firstValue) / damageMean),
                        TruncateToInt(k * static_cast<float>(damage.secondValue) / damageMean)};
    const float healMean = static_cast<float>(healForPlayer.Lerp(0.5f));
    // Here k * restoredHpToDamage is the new mean heal, 40 * 0.75 = 30, so a heal of 10..20 around
    // 15 becomes 20..40.
    calculatedHpForPlayer = {
        TruncateToInt(k * restoredHpToDamage * static_cast<float>(healForPlayer.firstValue) / healMean),
        TruncateToInt(k * restoredHpToDamage * static_cast<float>(healForPlayer.secondValue) / healMean)};
}

// Worked out on each call from the difficulty stored at level start. The range was truncated once
// already and is truncated again after the multiplier: 20..40 at 0.33 gives 6..13.
DuoInt EnemyStats::HpForPlayer() const {
    return {TruncateToInt(static_cast<float>(calculatedHpForPlayer.firstValue) * difficulty.restoredHpMult),
            TruncateToInt(static_cast<float>(calculatedHpForPlayer.secondValue) * difficulty.restoredHpMult)};
}

void ReadJson(const Engine::JsonReader& reader, EnemyStats& out) {
    // Fallbacks come from a fresh EnemyStats, so the header is the one place for defaults, and an
    // absent optional field is reset and does not keep what `out` held. The calculated fields are
    // not touched here.
    const EnemyStats defaults;
    // Every enemy.
    out.hp = reader.Required<float>("hp", {1.0f, 1.0e7f});
    out.visionRange = reader.Required<float>("visionRange", Distance);
    out.attackDistance = reader.Required<float>("attackDistance", Distance);
    out.fleeDistance = reader.Optional<float>("fleeDistance", defaults.fleeDistance, Distance);
    out.damage = ReadRange(reader, "damage", defaults.damage, true);
    out.aimDuration = reader.Optional<float>("aimDuration", defaults.aimDuration, Seconds);
    // Must be above zero because FleeingState divides by it for the animation speed.
    // patrollingSpeed may be 0, as FollowingState skips its division then.
    out.moveSpeed = reader.Required<float>("moveSpeed", {0.01f, 1'000.0f});
    out.patrollingSpeed = reader.Required<float>("patrollingSpeed", {0.0f, 1'000.0f});
    out.patrollingMutliplier = reader.Optional<float>("patrollingMutliplier", defaults.patrollingMutliplier, Factor);
    out.patrollingIdleDuration =
        reader.Optional<float>("patrollingIdleDuration", defaults.patrollingIdleDuration, Seconds);
    out.angularSpeed = reader.Required<float>("angularSpeed", {0.0f, 100'000.0f});
    out.preferedDistanceToPlayer =
        reader.Optional<float>("preferedDistanceToPlayer", defaults.preferedDistanceToPlayer, Distance);
    out.level = reader.Optional<int>("level", defaults.level, {0, 1'000'000});
    out.eliteHealthMult = reader.Optional<float>("eliteHealthMult", defaults.eliteHealthMult, Factor);
    out.eliteDamageMult = reader.Optional<float>("eliteDamageMult", defaults.eliteDamageMult, Factor);
    out.healForPlayer = ReadRange(reader, "healForPlayer", defaults.healForPlayer, true);
    out.targetRingSize = reader.Optional<float>("targetRingSize", defaults.targetRingSize, Factor);
    out.hitTextOffsetY = reader.Optional<float>("hitTextOffsetY", defaults.hitTextOffsetY, {-100.0f, 100.0f});
    out.hitTextOffsetForward =
        reader.Optional<float>("hitTextOffsetForward", defaults.hitTextOffsetForward, {-100.0f, 100.0f});
    out.deathExplosionForce = reader.Optional<float>("deathExplosionForce", defaults.deathExplosionForce, {0.0f, 1.0e7f});
    out.deathExplosionRadius = reader.Optional<float>("deathExplosionRadius", defaults.deathExplosionRadius, Distance);

    // Shooters.
    out.bulletTemplate = reader.Optional<std::string>("bulletTemplate", defaults.bulletTemplate);
    out.bulletSpeed = reader.Optional<float>("bulletSpeed", defaults.bulletSpeed, {0.0f, 10'000.0f});
    out.canReload = reader.Optional<bool>("canReload", defaults.canReload);
    // Melee.
    out.hitRadius = reader.Optional<float>("hitRadius", defaults.hitRadius, Distance);
    out.slowDownDuration = ReadFloatRange(reader, "slowDownDuration", defaults.slowDownDuration);
    out.slowDownSpeedMult = reader.Optional<float>("slowDownSpeedMult", defaults.slowDownSpeedMult, {0.0f, 10.0f});
    // Demo.
    out.explosionRadius = reader.Optional<float>("explosionRadius", defaults.explosionRadius, Distance);
    // Aiming.
    out.yellowAimingDuration = reader.Optional<float>("yellowAimingDuration", defaults.yellowAimingDuration, Seconds);
    out.redAimingDuration = reader.Optional<float>("redAimingDuration", defaults.redAimingDuration, Seconds);
    out.isRedStatic = reader.Optional<bool>("isRedStatic", defaults.isRedStatic);
    // Grenader.
    out.grenadeTemplate = reader.Optional<std::string>("grenadeTemplate", defaults.grenadeTemplate);
    out.eliteGrenadeTemplate = reader.Optional<std::string>("eliteGrenadeTemplate", defaults.eliteGrenadeTemplate);
    // The limits rule out a flat or a vertical throw, and gravity below must be above zero for the
    // throw to come down.
    out.grenadeAngle = reader.Optional<float>("grenadeAngle", defaults.grenadeAngle, {1.0f, 89.0f});
    out.grenadeGravity = reader.Optional<float>("grenadeGravity", defaults.grenadeGravity, {0.01f, 10'000.0f});
    out.grenadeExplosionRadius =
        reader.Optional<float>("grenadeExplosionRadius", defaults.grenadeExplosionRadius, Distance);
    // Shotguner.
    out.spreadAngle = reader.Optional<float>("spreadAngle", defaults.spreadAngle, {0.0f, 180.0f});
    // Optional, unlike damage and healForPlayer: without the key the count stays at 1..1.
    out.bulletsCount = ReadRange(reader, "bulletsCount", defaults.bulletsCount, false);
    // Bomber boss.
    out.bombTemplate = reader.Optional<std::string>("bombTemplate", defaults.bombTemplate);
    out.shotsPerAttempt = reader.Optional<int>("shotsPerAttempt", defaults.shotsPerAttempt, {0, 100});
    out.attackDistanceMin = reader.Optional<float>("attackDistanceMin", defaults.attackDistanceMin, Distance);
    out.attackDistanceMax = reader.Optional<float>("attackDistanceMax", defaults.attackDistanceMax, Distance);
    out.kickDistance = reader.Optional<float>("kickDistance", defaults.kickDistance, Distance);
    out.hitCooldown = reader.Optional<float>("hitCooldown", defaults.hitCooldown, Seconds);
    out.bombDamageMin = reader.Optional<float>("bombDamageMin", defaults.bombDamageMin, {0.0f, 1.0e7f});
    out.bombDamageMax = reader.Optional<float>("bombDamageMax", defaults.bombDamageMax, {0.0f, 1.0e7f});
    out.bombExplosionDuration =
        reader.Optional<float>("bombExplosionDuration", defaults.bombExplosionDuration, Seconds);
    out.bombExplosionRadius = reader.Optional<float>("bombExplosionRadius", defaults.bombExplosionRadius, Distance);
    out.bombShakeDurationMin = reader.Optional<float>("bombShakeDurationMin", defaults.bombShakeDurationMin, Seconds);
    out.bombShakeDurationMax = reader.Optional<float>("bombShakeDurationMax", defaults.bombShakeDurationMax, Seconds);
    out.bombShakeDistance = reader.Optional<float>("bombShakeDistance", defaults.bombShakeDistance, Distance);
    // Sniper boss.
    out.canAimDuringRedLaserStage = reader.Optional<bool>("canAimDuringRedLaserStage", defaults.canAimDuringRedLaserStage);
    out.laserThickness = reader.Optional<float>("laserThickness", defaults.laserThickness, {0.0f, 10.0f});
    out.laserSegments = reader.Optional<int>("laserSegments", defaults.laserSegments, {0, 64});
}

}  // namespace Kelvarin::Strandfire
