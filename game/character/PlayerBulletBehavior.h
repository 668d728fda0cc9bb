#pragma once
// The base of the player's bullets. A bullet object (a pooled template) carries one bullet
// behaviour, a trigger collider and a kinematic, continuous rigid body, so the physics world
// sweeps it each step and a fast bullet never passes through a wall.
//
// Contacts: a collider outside `hitLayers` is ignored (the character's own parts, the detector
// sphere, the floor); one on the enemy layer whose object carries a living enemy is a hit (the
// enemy takes the damage, then OnEnemyHitted); dead enemies are passed through; anything else
// in `hitLayers` is an obstacle (OnObstacleHitted).
//
// Pooled: the gun takes it from its pool, places and activates it, then calls Initialise. It
// returns to the pool by deactivating itself (hit, timer, arrival); a running auto-disable
// timer is killed whenever it is disabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/TweenCase.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class IEnemyTarget;

class PlayerBulletBehavior : public Engine::Behaviour {
public:
    // Designer data: what the bullet reacts to (the enemy layer and the obstacles).
    Engine::LayerMask hitLayers;

    static constexpr const char* EnemyLayerName = "Enemy";

    // --- virtual slots, in order
    // `currentTarget` may be null. `autoDisableTime` > 0: the bullet deactivates itself after that
    // many game seconds.
    virtual void Initialise(float damage, float speed, IEnemyTarget* currentTarget, float autoDisableTime,
                            bool autoDisableOnHit);
    // The physics-step movement: forward by speed × step.
    virtual void Move(float stepSeconds);
    // After a contact with a living enemy (null: the bullet arrived without one, a lava shell).
    virtual void OnEnemyHitted(IEnemyTarget* enemy) = 0;
    // Base handling: the auto-disable timer is killed and the bullet deactivated.
    virtual void OnObstacleHitted();

    // Grows the bullet's look from `fromScale` to 1 over `seconds` (cubic-in).
    void PlayGrowAnimation(float fromScale, float seconds);

    [[nodiscard]] float Damage() const { return damage; }
    [[nodiscard]] float Speed() const { return speed; }
    [[nodiscard]] bool AutoDisableOnHit() const { return autoDisableOnHit; }
    [[nodiscard]] IEnemyTarget* CurrentTarget() const { return currentTarget.Get(); }
    [[nodiscard]] bool IsAutoDisableRunning() const { return disableTweenCase.IsActive(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDisable() override;

    // False for a bullet whose touch only sets it off (a lava shell): the enemy it touches is
    // not hit by the touch itself.
    [[nodiscard]] virtual bool DealsContactDamage() const { return true; }
    // What grows in PlayGrowAnimation: the bullet itself unless a subclass has a separate look.
    [[nodiscard]] virtual Engine::Transform& GraphicsTransform() { return GetTransform(); }
    void Deactivate();
    void KillAutoDisable() { disableTweenCase.Kill(); }
    // The enemy behind a collider (its own object, else an ancestor); null for none.
    [[nodiscard]] static IEnemyTarget* EnemyOf(Engine::Collider& collider);
    [[nodiscard]] static Engine::Ref<IEnemyTarget> RefTo(IEnemyTarget* enemy);
    [[nodiscard]] int EnemyLayer() const { return enemyLayer; }

    float damage = 0.0f;
    float speed = 0.0f;
    bool autoDisableOnHit = false;
    Engine::TweenCase disableTweenCase;
    Engine::Ref<IEnemyTarget> currentTarget;

private:
    Engine::TweenCase growTweenCase;
    int enemyLayer = -1;
};

}  // namespace Kelvarin::Strandfire
