#pragma once
// EnemyStats: one enemy type's tuning (designer data inside the enemies database) and the values
// calculated from it at game start and at every level start.
//
// Hit points and damage in play come from MonsterLevelAttributes; `hp` and `damage` here only set
// the relations below (to the player's health and to each weapon's first stage), and of the
// per-level results only the heal-drop size (HpForPlayer) reaches the game.
//
// The tuning fields are grouped by who reads them: every enemy, then the per-kind attacks and the
// two bosses. A kind's fields have defaults and may be left out for the others; the content check
// (EnemyContent) requires the ones each type needs.
#include "engine/content/JsonReader.h"
#include "game/character/WeaponType.h"
#include "game/core/DuoFloat.h"
#include "game/core/DuoInt.h"
#include "game/enemies/DifficultySettings.h"

#include <string>
#include <utility>
#include <vector>

namespace Kelvarin::Strandfire {

struct HpToWeaponRelation {
    WeaponType weapon = WeaponType::Minigun;
    float enemyHpToCreatureDmg = 0.0f;
};

// A weapon and the damage of its first upgraded stage (stage 1 of its track).
struct WeaponFirstStage {
    WeaponType weapon = WeaponType::Minigun;
    DuoInt damage;
};

struct EnemyStats {
    // --- every enemy (designer data)
    float hp = 1000.0f;
    float visionRange = 8.0f;        // world units
    float attackDistance = 6.0f;     // world units
    float fleeDistance = 0.0f;       // world units; 0: never flees
    DuoInt damage{15, 25};
    float aimDuration = 0.0f;        // s
    float moveSpeed = 3.5f;          // units/s
    float patrollingSpeed = 1.5f;    // units/s
    float patrollingMutliplier = 1.0f;  // animation factor while walking
    float patrollingIdleDuration = 1.0f;  // s
    float angularSpeed = 360.0f;     // degrees/s
    float preferedDistanceToPlayer = 0.5f;  // agent stopping distance
    int level = 1;
    float eliteHealthMult = 1.0f;
    float eliteDamageMult = 1.0f;
    DuoInt healForPlayer{10, 20};    // heal drop size at the base character health
    float targetRingSize = 1.0f;
    float hitTextOffsetY = 2.0f;
    float hitTextOffsetForward = 0.0f;
    float deathExplosionForce = 7000.0f;
    float deathExplosionRadius = 100.0f;

    // --- shooters: Pistol, Sniper, Rifle, Cowboy, Shotguner, BossSniper
    std::string bulletTemplate;
    float bulletSpeed = 0.0f;        // units/s
    bool canReload = false;          // the attack ends at the reload event, not the hit finish

    // --- BatMelee
    float hitRadius = 0.0f;
    DuoFloat slowDownDuration{0.0f, 0.0f};  // s
    float slowDownSpeedMult = 1.0f;

    // --- Demo
    float explosionRadius = 0.0f;

    // --- Sniper and BossSniper aiming
    float yellowAimingDuration = 0.0f;  // s
    float redAimingDuration = 0.0f;     // s
    bool isRedStatic = false;           // Sniper: stops turning once the laser is red

    // --- Grenader (handed to the grenade it throws)
    std::string grenadeTemplate;
    std::string eliteGrenadeTemplate;
    float grenadeAngle = 45.0f;         // launch angle, degrees
    float grenadeGravity = 150.0f;
    float grenadeExplosionRadius = 0.0f;

    // --- Shotguner
    float spreadAngle = 0.0f;           // degrees
    DuoInt bulletsCount{1, 1};

    // --- BossBomber
    std::string bombTemplate;
    int shotsPerAttempt = 0;
    float attackDistanceMin = 0.0f;     // shooting band, excluded
    float attackDistanceMax = 0.0f;     // shooting band, included
    float kickDistance = 0.0f;
    float hitCooldown = 0.0f;           // s a kick or volley lasts
    float bombDamageMin = 0.0f;
    float bombDamageMax = 0.0f;
    float bombExplosionDuration = 0.0f; // fuse, s
    float bombExplosionRadius = 0.0f;
    float bombShakeDurationMin = 0.0f;  // s
    float bombShakeDurationMax = 0.0f;  // s
    float bombShakeDistance = 0.0f;

    // --- BossSniper laser
    bool canAimDuringRedLaserStage = false;
    float laserThickness = 0.05f;
    int laserSegments = 0;

    // --- calculated (never read from data)
    float enemyDmgToPlayerHp = 0.0f;
    std::vector<HpToWeaponRelation> enemyHpToCreatureDmgRelations;
    float restoredHpToDamage = 0.0f;
    float creatureDamage = 0.0f;
    DifficultySettings difficulty;
    int calculatedHp = 0;
    DuoInt calculatedDamage;
    DuoInt calculatedHpForPlayer;

    // At game start: the relations of `damage`, `hp` and `healForPlayer` to the base character
    // health and to each weapon's first stage (in the weapons' order).
    void InitialiseStatsRelation(int baseCharacterHealth, const std::vector<WeaponFirstStage>& weapons);
    // At level start: the values for the current character health, the gun's mean damage, the
    // active difficulty preset and the selected weapon. A weapon without a relation leaves
    // calculatedHp at 0 (logged).
    void SetCurrentCreatureStats(int characterHealth, float weaponDmg, const DifficultySettings& preset,
                                 WeaponType selectedWeapon);
    // The heal-drop range: calculatedHpForPlayer x the preset's restoredHpMult, truncated.
    [[nodiscard]] DuoInt HpForPlayer() const;
};

// Truncation towards zero as the calculated stats use it; a result that is not finite or does not
// fit an int becomes the smallest int.
[[nodiscard]] int TruncateToInt(float value);

void ReadJson(const Engine::JsonReader& reader, EnemyStats& out);

}  // namespace Kelvarin::Strandfire
