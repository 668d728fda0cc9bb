/*
 * Moves the sniper's bullet along a copied list of points, or leaves it to the base bullet when
 * the list is empty. InitialiseBullet must run for each shot, after the bullet is placed, because
 * it restarts the path and turns the bullet from its current position. FixedUpdate then walks the
 * points, while damage comes from trigger contact on the way or from HitPlayerAt at the last
 * point.
 */
#include "game/enemies/BossSniperBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "game/character/CharacterBehaviour.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void BossSniperBulletBehavior::InitialiseBullet(float bulletDamage, float bulletSpeed, float selfDestroyAfter,
                                                const std::vector<Engine::Vector3>& path) {
    Initialise(bulletDamage, bulletSpeed, selfDestroyAfter);
    hitPoints.assign(path.begin(), path.end());  // keeps its capacity between shots
    nextHitPointId = 0;
    if (!hitPoints.empty()) {
        const Engine::Vector3 toFirst = hitPoints.front() - GetTransform().Position();
        // A bullet already at the first point has no direction to look along, so it keeps its
        // rotation.
        if (M::SqrMagnitude(toFirst) > M::Epsilon) GetTransform().SetRotation(M::LookRotation(toFirst));
    }
}

void BossSniperBulletBehavior::FixedUpdate() {
    if (hitPoints.empty()) {
        EnemyBulletBehavior::FixedUpdate();
        return;
    }
    if (nextHitPointId >= hitPoints.size()) {
        SelfDestroy();
        return;
    }
    Engine::Transform& t = GetTransform();
    const float step = speed * GetRuntime().GetTime().fixedDeltaTime;
    const Engine::Vector3 point = hitPoints[nextHitPointId];
    const Engine::Vector3 position = t.Position();
    // With step 0.5 and 2 units left it moves the full step. With 0.3 left it lands exactly on the
    // point and drops the other 0.2, so one update passes at most one corner.
    if (step <= M::Distance(position, point)) {
        t.SetPosition(M::MoveTowards(position, point, step));
        return;
    }
    t.SetPosition(point);
    ++nextHitPointId;
    BounceParticle.Play(GetRuntime(), point);
    if (nextHitPointId >= hitPoints.size()) {
        // A path that ended at the player ends just in front of them: touch what is there.
        HitPlayerAt(point);
        SelfDestroy();
        return;
    }
    const Engine::Vector3 toNext = hitPoints[nextHitPointId] - point;
    if (M::SqrMagnitude(toNext) > M::Epsilon) t.SetRotation(M::LookRotation(toNext));
}

void BossSniperBulletBehavior::HitPlayerAt(Engine::Vector3 point) {
    const Engine::Vector3 scale = GetTransform().LossyScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The largest axis sets the radius, so scale (1, 1, 2) doubles it; without a sphere the radius
    // is 0.
    const float radius = sphere != nullptr ? sphere->Radius() * largest : 0.0f;
    static const int playerMask = Engine::LayerMask::GetMask({"Player"});
    Engine::Physics::OverlapSphere(point, radius, overlaps, playerMask, Engine::QueryTriggerInteraction::Ignore);
    for (Engine::Collider* collider : overlaps) {
        if (collider->GetGameObject().Layer() != playerLayer) continue;
        if (CharacterBehaviour* character = collider->GetGameObject().GetComponentInParent<CharacterBehaviour>()) {
            character->TakeDamage(damage);
            // One hit per shot, even if several of the player's colliders overlap.
            break;
        }
    }
    // Drops the collider pointers but keeps the capacity for the next query.
    overlaps.clear();
}

void BossSniperBulletBehavior::Awake() {
    EnemyBulletBehavior::Awake();
    sphere = GetGameObject().GetComponent<Engine::SphereCollider>();
}

void BossSniperBulletBehavior::OnTriggerEnter(Engine::Collider& other) {
    // On a path, contacts outside the player layer are ignored, which lets the bullet reach its
    // bounce points beside walls.
    if (hitPoints.empty()) {
        EnemyBulletBehavior::OnTriggerEnter(other);
        return;
    }
    if (!GetGameObject().ActiveInHierarchy()) return;
    Engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != playerLayer) return;
    CharacterBehaviour* character = object.GetComponentInParent<CharacterBehaviour>();
    if (character == nullptr) return;
    character->TakeDamage(damage);
    SelfDestroy();
}

}  // namespace Kelvarin::Strandfire
