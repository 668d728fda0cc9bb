/*
 * Flies a bullet forward on each physics step and sorts its trigger contacts into enemy hits,
 * obstacle hits and contacts to ignore. Initialise sets the flight up and may start a timer;
 * FixedUpdate then drives Move until a hit, the timer or a subclass calls Deactivate. Subclasses
 * hook in through Move and the two hit handlers and share the damage, speed and timer held here.
 */
#include "game/character/PlayerBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/time/Ease.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"

namespace Kelvarin::Strandfire {

void PlayerBulletBehavior::Awake() { enemyLayer = Engine::LayerMask::NameToLayer(EnemyLayerName); }

void PlayerBulletBehavior::Initialise(float bulletDamage, float bulletSpeed, IEnemyTarget* target, float autoDisableTime,
                                      bool disableOnHit) {
    damage = bulletDamage;
    speed = bulletSpeed;
    currentTarget = RefTo(target);
    autoDisableOnHit = disableOnHit;
    // Calling Initialise on a bullet still in flight must not leave the earlier timer running, or
    // it would cut the new flight short.
    disableTweenCase.Kill();
    if (autoDisableTime > 0.0f) {
        disableTweenCase = GetRuntime().Tweens().DelayedCall(autoDisableTime, [this] { Deactivate(); },
                                                             Engine::TimeBase::Game, this);
    }
}

void PlayerBulletBehavior::FixedUpdate() { Move(GetRuntime().GetTime().fixedDeltaTime); }

void PlayerBulletBehavior::Move(float stepSeconds) {
    if (speed == 0.0f) return;
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (speed * stepSeconds));
}

void PlayerBulletBehavior::OnTriggerEnter(Engine::Collider& other) {
    const int layer = other.GetGameObject().Layer();
    if (!hitLayers.Contains(layer)) return;
    if (layer != enemyLayer) {
        OnObstacleHitted();
        return;
    }
    IEnemyTarget* enemy = EnemyOf(other);
    if (enemy == nullptr || enemy->IsDead()) return;
    // The timer ends with the first living hit even when the bullet flies on, so time no longer
    // limits a piercing bullet after that.
    disableTweenCase.Kill();
    // Deactivation comes before the damage, so the enemy's reaction and OnEnemyHitted both run
    // with the bullet object already inactive.
    if (autoDisableOnHit) Deactivate();
    if (DealsContactDamage()) {
        const Engine::Transform& t = GetTransform();
        enemy->TakeDamage(CharacterBehaviour::NoDamage ? 0.0f : damage, t.Position(), t.Forward());
    }
    OnEnemyHitted(enemy);
}

void PlayerBulletBehavior::OnObstacleHitted() {
    disableTweenCase.Kill();
    Deactivate();
}

void PlayerBulletBehavior::OnDisable() {
    disableTweenCase.Kill();
    growTweenCase.Kill();
}

void PlayerBulletBehavior::Deactivate() { GetGameObject().SetActive(false); }

void PlayerBulletBehavior::PlayGrowAnimation(float fromScale, float seconds) {
    Engine::Transform& look = GraphicsTransform();
    growTweenCase.Kill();
    look.SetLocalScale(Engine::Vector3(fromScale));
    growTweenCase = GetRuntime().Tweens().Scale(look, 1.0f, seconds).SetEase(Engine::Ease::Type::CubicIn);
}

IEnemyTarget* PlayerBulletBehavior::EnemyOf(Engine::Collider& collider) {
    Engine::GameObject& object = collider.GetGameObject();
    if (auto* enemy = object.GetComponent<IEnemyTarget>()) return enemy;
    return object.GetComponentInParent<IEnemyTarget>();
}

Engine::Ref<IEnemyTarget> PlayerBulletBehavior::RefTo(IEnemyTarget* enemy) {
    if (enemy == nullptr) return {};
    // The handle needs the Engine::Object side of the enemy; an enemy that is no such object gives
    // an empty handle, as null does.
    const auto* owner = dynamic_cast<const Engine::Object*>(enemy);
    return owner != nullptr ? Engine::Ref<IEnemyTarget>(enemy, *owner) : Engine::Ref<IEnemyTarget>{};
}

}  // namespace Kelvarin::Strandfire
