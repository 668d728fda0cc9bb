#pragma once
// The bomber boss: a heavy brute that waits out of sight until the player comes close, drops into
// the arena, then lobs volleys of bombs at the player from mid range and kicks at close range.
//
// Lifecycle: initialised hidden and invulnerable (it reads dead, so bullets and the player's
// detector ignore it) -> Enter() when the player is within EnterDistance: the model shows and the
// "Enter" clip plays -> BossEnterFall: it lands and becomes a target -> BossEnterFallFinished:
// OnEntered (the machine starts fighting) -> death, once: the "Death" state is entered, then the
// animator stops and the model's part bodies fall loose with the blast (frozen 2 s later); drops
// and the kill.
//
// Designer data: the tuning sits in its EnemyStats row (band, kick, cool-down, bombs); the
// template gives the parts (graphics, weapon and its holder, shoot point, feet, back), the
// height curve of a bomb's flight and the shoot particle. Bomb damage and the kick's half of the
// player's health do not use the level's damage table.
#include "engine/time/EaseCurve.h"
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <memory>
#include <string>

namespace Engine {
class ObjectPool;
}

namespace Kelvarin::Strandfire {

class BossBombBehaviour;

class BossBomberBehaviour final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_ATTACK_HASH = Engine::AnimatorHash("Attack");
    static constexpr int ANIMATOR_DEATH_HASH = Engine::AnimatorHash("Death");
    static constexpr int ANIMATOR_ENTER_HASH = Engine::AnimatorHash("Enter");
    static constexpr int ANIMATOR_SHOOTING_HASH = Engine::AnimatorHash("Shooting");
    static constexpr int ANIMATOR_KICK_HASH = Engine::AnimatorHash("Kick");

    static constexpr float EnterDistance = 8.0f;
    static constexpr float BombFlightSeconds = 1.0f;
    static constexpr int BombScatterMin = -4;  // whole units around the player, both ends included
    static constexpr int BombScatterMax = 3;
    static constexpr float ScreamDelay = 0.4f;
    static constexpr float PunchSoundDelay = 0.3f;
    static constexpr float TurnRate = 50.0f;  // of the way per second while standing
    static constexpr float ShakeFade = 0.04f;
    static constexpr float ShakeSeconds = 0.3f;
    static constexpr float ShakeGain = 1.4f;
    static constexpr int BombPoolInitialSize = 3;

    static inline NamedParticle StepParticle{"Boss Step"};
    static inline NamedParticle DeathFallParticle{"Boss Death Fall"};
    static inline NamedParticle EnterFallParticle{"Boss Enter Fall"};
    static inline NamedParticle KickParticle{"Boss Kick"};

    BossBomberBehaviour() { tier = EnemyTier::Boss; }

    // --- designer data (the template)
    Engine::GameObject* graphicsObject = nullptr;
    Engine::Transform* weaponHolderTransform = nullptr;
    Engine::Transform* weaponTransform = nullptr;
    Engine::Transform* shootPointTransform = nullptr;
    std::string shootParticle;
    Engine::Transform* leftFootTransform = nullptr;
    Engine::Transform* rightFootTransform = nullptr;
    Engine::Transform* backTransform = nullptr;
    Engine::Collider* bossCollider = nullptr;
    std::shared_ptr<const Engine::EaseCurve> yBombMovementCurve;

    Engine::Event<> OnEntered;

    void Initialise() override;
    void TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) override;
    void OnDeath() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    // The bomber attacks through PerformHit and PerformKick; the machine never calls this.
    void Attack() override {}

    // --- what its machine calls
    void Enter();
    void PerformHit();
    void PerformKick();
    void ChasePlayer();
    void Idle();
    // A bomb went off; `playerHitted`: it caught the player.
    void OnBombExploded(BossBombBehaviour& bomb, bool playerHitted);

    [[nodiscard]] float KickDistance() const { return stats.kickDistance; }
    [[nodiscard]] float AttackDistanceMin() const { return stats.attackDistanceMin; }
    [[nodiscard]] float AttackDistanceMax() const { return stats.attackDistanceMax; }
    [[nodiscard]] float HitCooldown() const { return stats.hitCooldown; }
    // Ground-plane distance (infinite without a player).
    [[nodiscard]] float DistanceToPlayer() const;
    [[nodiscard]] bool HasEntered() const { return hasLanded; }
    [[nodiscard]] bool HasDied() const { return hasDied; }
    [[nodiscard]] int ShotsAmount() const { return shotsAmount; }
    [[nodiscard]] Engine::Vector3 BombPoint() const { return bombPoint; }
    // The shake a bomb explosion asks for: 0 for none.
    [[nodiscard]] float BombShakeDuration(float distanceToPlayer, bool playerHitted) const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ThrowBomb();
    void OnEnterFall();
    void KickHit();
    void Shake(float seconds, float gain) const;
    void SetWeaponShown(bool shown);
    [[nodiscard]] Engine::ObjectPool* BombPool();
    // When the "Death" clip's BossDeathFall event comes, in seconds from the clip's start; -1
    // without one.
    [[nodiscard]] float DeathFallSeconds() const;

    NamedParticle shootFire;
    float sqrSpeed = 1.0f;
    Engine::Vector3 bombPoint{0.0f};
    int shotsAmount = 0;
    bool hasLanded = false;
    bool hasDied = false;
    Engine::TimerHandle screamTimer;
    Engine::TimerHandle punchTimer;
    Engine::TimerHandle deathFallTimer;
};

}  // namespace Kelvarin::Strandfire
