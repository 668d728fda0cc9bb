/*
 * Tracks the enemies inside a trigger sphere and tells the owner when the nearest living one
 * changes. Trigger events, the death event and TryAddClosestEnemy update one list and then run
 * RecalculateClosest, which calls the owner if its choice differs from the last one. Initialise
 * must run first, as it sets the owner and subscribes to deaths. FixedUpdate repeats the choice on
 * a timer, because movement alone can change who is nearest.
 */
#include "game/character/EnemyDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
// The tag is tested on the collider's own object, but the target may sit on a parent, so a child
// collider needs the tag itself.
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
    // Stored even when a sphere exists. The sphere is not resized for a radius of 0, so
    // DetectorRadius and SetDetecting read this value to learn that the range is zero.
    radiusWhenNoSphere = radius;
    Engine::SphereCollider* sphere = Sphere();
    if (sphere == nullptr) return;
    // The collider refuses a zero size; a radius of 0 takes the sphere out so everything leaves.
    if (radius <= 0.0f) {
        sphere->SetEnabled(false);
        return;
    }
    sphere->SetRadius(radius);
    // A new radius must not switch the sphere back on while SetDetecting has the detector off.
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
    closestEnemy.Reset();
    // With the flag cleared too, a later recompute on an empty list reports nothing to the owner.
    hasClosest = false;
}

void EnemyDetector::SetDetecting(bool on) {
    SetEnabled(on);
    if (Engine::SphereCollider* sphere = Sphere()) sphere->SetEnabled(on && radiusWhenNoSphere > 0.0f);
}

bool EnemyDetector::IsListed(const IEnemyTarget& enemy) const {
    return std::any_of(detectedEnemies.begin(), detectedEnemies.end(),
                       [&enemy](const Engine::Ref<IEnemyTarget>& entry) { return entry.Get() == &enemy; });
}

void EnemyDetector::Append(IEnemyTarget& enemy) {
    // The enemy's component keeps the handle honest if its object goes without a death.
    const auto* owningObject = dynamic_cast<const Engine::Object*>(&enemy);
    if (owningObject == nullptr) {
        Engine::Log::Error("[Enemy Detector] An enemy target that is not a component is ignored");
        return;
    }
    detectedEnemies.emplace_back(&enemy, *owningObject);
    ++detectedEnemiesCount;
}

void EnemyDetector::TryAddClosestEnemy(IEnemyTarget& enemy) {
    if (!IsListed(enemy)) {
        const float radius = DetectorRadius();
        const Engine::Vector3 offset = enemy.TargetTransform().Position() - GetTransform().Position();
        // Squared lengths are compared, and the edge counts as inside: radius 5 and offset (3, 0,
        // 4) give 25 <= 25.
        if (Engine::Math::SqrMagnitude(offset) <= radius * radius) Append(enemy);
    }
    RecalculateClosest();
}

void EnemyDetector::OnEnemyEntered(IEnemyTarget& enemy) {
    // An enemy with several tagged colliders can enter more than once. One entry per enemy is what
    // lets Remove stop after the first match.
    if (IsListed(enemy)) return;
    Append(enemy);
    RecalculateClosest();
}

void EnemyDetector::OnEnemyExited(IEnemyTarget& enemy) { Remove(enemy); }

void EnemyDetector::Remove(IEnemyTarget& enemy) {
    const auto it = std::find_if(detectedEnemies.begin(), detectedEnemies.end(),
                                 [&enemy](const Engine::Ref<IEnemyTarget>& entry) { return entry.Get() == &enemy; });
    if (it == detectedEnemies.end()) return;
    detectedEnemies.erase(it);
    --detectedEnemiesCount;
    RecalculateClosest();
}

void EnemyDetector::RecalculateClosest() {
    // Enemies whose objects went without a death or an exit would sit here for good.
    const auto gone = std::remove_if(detectedEnemies.begin(), detectedEnemies.end(),
                                     [](const Engine::Ref<IEnemyTarget>& entry) { return !entry; });
    // The count has to be taken before the erase, which shortens the list and invalidates the
    // iterator.
    detectedEnemiesCount -= static_cast<int>(std::distance(gone, detectedEnemies.end()));
    detectedEnemies.erase(gone, detectedEnemies.end());

    if (detectedEnemiesCount <= 0) {
        detectedEnemiesCount = 0;
        if (hasClosest && owner != nullptr) owner->OnCloseEnemyChanged(nullptr);
        closestEnemy.Reset();
        hasClosest = false;
        return;
    }
    const Engine::Vector3 origin = GetTransform().Position();
    Engine::Ref<IEnemyTarget> choice;
    float best = std::numeric_limits<float>::max();
    const auto count = std::min(detectedEnemies.size(), static_cast<size_t>(detectedEnemiesCount));
    for (size_t i = 0; i < count; ++i) {
        IEnemyTarget* enemy = detectedEnemies[i].Get();
        // A dead enemy may still be listed, but it is never chosen.
        if (enemy == nullptr || enemy->IsDead()) continue;
        const float distance = Engine::Math::SqrDistance(origin, enemy->TargetTransform().Position());
        if (distance < best) {
            best = distance;
            choice = detectedEnemies[i];
        }
    }
    IEnemyTarget* chosen = choice.Get();
    // If the reported target's object has vanished, closestEnemy reads null just like an empty
    // choice. hasClosest is what still makes this count as a change, so the owner is told to let
    // go.
    const bool changed = chosen != closestEnemy.Get() || (chosen == nullptr && hasClosest);
    closestEnemy = choice;
    hasClosest = chosen != nullptr;
    // The new state is stored before the call, so ClosestEnemy already returns the new target
    // inside the callback.
    if (changed && owner != nullptr) owner->OnCloseEnemyChanged(chosen);
}

void EnemyDetector::FixedUpdate() {
    // With fewer than two enemies there is no nearest one to pick between, so the timer is left
    // alone.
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
