#include "game/enemies/BossSniperBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/character/CharacterBehaviour.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void BossSniperBulletBehavior::InitialiseBullet(float bulletDamage, float bulletSpeed, float selfDestroyAfter,
                                                const std::vector<Engine::Vector3>& path) {
    Initialise(bulletDamage, bulletSpeed, selfDestroyAfter);
    hitPoints.assign(path.begin(), path.end());  // keeps its capacity between shots
    nextHitPointId = 0;
    if (!hitPoints.empty()) {
        const Engine::Vector3 toFirst = hitPoints.front() - GetTransform().Position();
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
    if (step <= M::Distance(position, point)) {
        t.SetPosition(M::MoveTowards(position, point, step));
        return;
    }
    t.SetPosition(point);
    ++nextHitPointId;
    BounceParticle.Play(GetRuntime(), point);
    if (nextHitPointId >= hitPoints.size()) {
        SelfDestroy();
        return;
    }
    const Engine::Vector3 toNext = hitPoints[nextHitPointId] - point;
    if (M::SqrMagnitude(toNext) > M::Epsilon) t.SetRotation(M::LookRotation(toNext));
}

void BossSniperBulletBehavior::OnTriggerEnter(Engine::Collider& other) {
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
