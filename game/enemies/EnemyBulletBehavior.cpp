/*
 * Moves a pooled bullet through repeated flights. Initialise sets up a flight and activates the
 * object, FixedUpdate moves it and counts the distance, and a hit or the distance limit leads to
 * SelfDestroy, which deactivates it. Enabling and disabling keep the shared inFlight list in step,
 * and the first Update after Initialise switches the trail back on.
 */
#include "game/enemies/EnemyBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/TrailRenderer.h"
#include "game/character/CharacterBehaviour.h"

namespace Kelvarin::Strandfire {

void EnemyBulletBehavior::Awake() {
    playerLayer = Engine::LayerMask::NameToLayer("Player");
    obstacleLayer = Engine::LayerMask::NameToLayer("Obstacle");
    if (trailRenderer == nullptr) trailRenderer = GetGameObject().GetComponentInChildren<Engine::TrailRenderer>(true);
}

void EnemyBulletBehavior::Initialise(float bulletDamage, float bulletSpeed, float selfDestroyAfter) {
    damage = bulletDamage;
    speed = bulletSpeed;
    selfDestroyDistance = selfDestroyAfter;
    distanceTraveled = 0.0f;
    if (trailRenderer != nullptr) {
        // No streak from where the pooled bullet flew last: the trail starts a frame later.
        trailRenderer->Clear();
        // While a restart is pending, Time is already 0. Saving it again, when Initialise runs
        // twice before an Update, would lose the real trail length.
        if (!trailPending) trailTime = trailRenderer->Time;
        trailRenderer->Time = 0.0f;
        trailRenderer->Emitting = false;
        trailPending = true;
    }
    GetGameObject().SetActive(true);
}

void EnemyBulletBehavior::OnEnable() { inFlight.push_back(this); }

// The list holds plain pointers, so a bullet must leave it as soon as it stops flying.
void EnemyBulletBehavior::OnDisable() { std::erase(inFlight, this); }

void EnemyBulletBehavior::Update() {
    if (!trailPending || trailRenderer == nullptr) return;
    trailPending = false;
    trailRenderer->Clear();
    trailRenderer->GetGameObject().SetActive(true);
    trailRenderer->Time = trailTime;
    trailRenderer->Emitting = true;
}

void EnemyBulletBehavior::FixedUpdate() {
    const float step = speed * GetRuntime().GetTime().fixedDeltaTime;
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * step);
    // Exact comparison works because the marker is passed in and stored without arithmetic.
    if (selfDestroyDistance == NeverSelfDestroy) return;
    // At speed 20 and a fixed step of 0.02 s each step adds 0.4, so a limit of 200 is reached
    // after about 500 steps.
    distanceTraveled += step;
    if (distanceTraveled >= selfDestroyDistance) SelfDestroy();
}

void EnemyBulletBehavior::OnTriggerEnter(Engine::Collider& other) {
    // One physics step can report several contacts; once the first has deactivated the bullet, the
    // others must not deal damage again.
    if (!GetGameObject().ActiveInHierarchy()) return;
    Engine::GameObject& object = other.GetGameObject();
    const int layer = object.Layer();
    if (layer == playerLayer) {
        const Engine::Vector3 at = GetTransform().Position();
        if (CharacterBehaviour* character = object.GetComponentInParent<CharacterBehaviour>()) {
            character->TakeDamage(damage);
            SelfDestroy();
        }
        PlayerHitParticle.Play(GetRuntime(), at);
    } else if (layer == obstacleLayer) {
        const Engine::Vector3 at = GetTransform().Position();
        SelfDestroy();
        WallHitParticle.Play(GetRuntime(), at);
    }
}

void EnemyBulletBehavior::SelfDestroy() {
    if (trailRenderer != nullptr) {
        trailRenderer->Clear();
        // A trail on a child object is switched off by itself, and Update switches it on again;
        // one on the bullet's own object goes off with the line below.
        if (&trailRenderer->GetGameObject() != &GetGameObject()) trailRenderer->GetGameObject().SetActive(false);
    }
    GetGameObject().SetActive(false);
}

}  // namespace Kelvarin::Strandfire
