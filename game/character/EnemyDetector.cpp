#include "game/character/EnemyDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/IEnemyDetector.h"
#include "game/character/IEnemyTarget.h"

#include <algorithm>
#include <limits>

namespace Kelvarin::Strandfire {

namespace {
IEnemyTarget* EnemyOf(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EnemyDetector::EnemyTag)) return nullptr;
    if (auto* target = object.GetComponent<IEnemyTarget>()) return target;
    return object.GetComponentInParent<IEnemyTarget>();
}
}  // namespace

void EnemyDetector::Awake() {
    detectedEnemies.reserve(64);
    if (Engine::SphereCollider* sphere = Sphere()) sphere->SetTrigger(true);
}

void EnemyDetector::Initialise(IEnemyDetector& detectorOwner) {
    owner = &detectorOwner;
    enemyDiedSubscription = IEnemyTarget::OnEnemyDiedEvent.Subscribe([this](IEnemyTarget& enemy) { Remove(enemy); });
}

Engine::SphereCollider* EnemyDetector::Sphere() const { return GetGameObject().GetComponent<Engine::SphereCollider>(); }

void EnemyDetector::SetRadius(float radius) {
    radiusWhenNoSphere = radius;
    Engine::SphereCollider* sphere = Sphere();
    if (sphere == nullptr) return;
    // The collider refuses a zero size; a radius of 0 takes the sphere out so everything leaves.
    if (radius <= 0.0f) {
        sphere->SetEnabled(false);
        return;
    }
    sphere->SetRadius(radius);
    if (IsEnabled()) sphere->SetEnabled(true);
}

float EnemyDetector::DetectorRadius() const {
    const Engine::SphereCollider* sphere = Sphere();
    if (sphere == nullptr || radiusWhenNoSphere <= 0.0f) return radiusWhenNoSphere;
    return sphere->Radius();
}

void EnemyDetector::Reload() {
    detectedEnemies.clear();
    detectedEnemiesCount = 0;
    closestEnemy = nullptr;
}

void EnemyDetector::SetDetecting(bool on) {
    SetEnabled(on);
    if (Engine::SphereCollider* sphere = Sphere()) sphere->SetEnabled(on && radiusWhenNoSphere > 0.0f);
}

void EnemyDetector::TryAddClosestEnemy(IEnemyTarget& enemy) {
    const bool listed = std::find(detectedEnemies.begin(), detectedEnemies.end(), &enemy) != detectedEnemies.end();
    if (!listed) {
        const float radius = DetectorRadius();
        const Engine::Vector3 offset = enemy.TargetTransform().Position() - GetTransform().Position();
        if (Engine::Math::SqrMagnitude(offset) <= radius * radius) {
            detectedEnemies.push_back(&enemy);
            ++detectedEnemiesCount;
        }
    }
    RecalculateClosest();
}

void EnemyDetector::OnEnemyEntered(IEnemyTarget& enemy) {
    if (std::find(detectedEnemies.begin(), detectedEnemies.end(), &enemy) != detectedEnemies.end()) return;
    detectedEnemies.push_back(&enemy);
    ++detectedEnemiesCount;
    RecalculateClosest();
}

void EnemyDetector::OnEnemyExited(IEnemyTarget& enemy) { Remove(enemy); }

void EnemyDetector::Remove(IEnemyTarget& enemy) {
    const auto it = std::find(detectedEnemies.begin(), detectedEnemies.end(), &enemy);
    if (it == detectedEnemies.end()) return;
    detectedEnemies.erase(it);
    --detectedEnemiesCount;
    RecalculateClosest();
}

void EnemyDetector::RecalculateClosest() {
    if (detectedEnemiesCount <= 0) {
        if (closestEnemy != nullptr && owner != nullptr) owner->OnCloseEnemyChanged(nullptr);
        closestEnemy = nullptr;
        return;
    }
    const Engine::Vector3 origin = GetTransform().Position();
    IEnemyTarget* choice = nullptr;
    float best = std::numeric_limits<float>::max();
    const auto count = std::min(detectedEnemies.size(), static_cast<size_t>(detectedEnemiesCount));
    for (size_t i = 0; i < count; ++i) {
        IEnemyTarget* enemy = detectedEnemies[i];
        if (enemy == nullptr || enemy->IsDead()) continue;
        const float distance = Engine::Math::SqrDistance(origin, enemy->TargetTransform().Position());
        if (distance < best) {
            best = distance;
            choice = enemy;
        }
    }
    if (choice != closestEnemy && owner != nullptr) owner->OnCloseEnemyChanged(choice);
    closestEnemy = choice;
}

void EnemyDetector::FixedUpdate() {
    if (detectedEnemiesCount < 2) return;
    const float now = GetRuntime().GetTime().time;
    if (now < nextClosestCheckTime) return;
    nextClosestCheckTime = now + checkDelay;
    RecalculateClosest();
}

void EnemyDetector::OnTriggerEnter(Engine::Collider& other) {
    if (IEnemyTarget* enemy = EnemyOf(other)) OnEnemyEntered(*enemy);
}

void EnemyDetector::OnTriggerExit(Engine::Collider& other) {
    if (IEnemyTarget* enemy = EnemyOf(other)) OnEnemyExited(*enemy);
}

}  // namespace Kelvarin::Strandfire
