/*
 * Steers a bolt from enemy to enemy along a list built once at launch. Initialise fills and sorts
 * it, Move turns the bolt towards the front entry before the base step, and OnEnemyHitted takes
 * the hit enemy out, so the next step heads for the one after. Finish ends the flight when the hit
 * goal is met or the list is empty.
 */
#include "game/character/TeslaBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ILevelEnemy.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void TeslaBulletBehavior::Awake() {
    PlayerBulletBehavior::Awake();
    trailRenderer = GetGameObject().GetComponent<Engine::TrailRenderer>();
    targets.reserve(64);
}

void TeslaBulletBehavior::Initialise(float bulletDamage, float bulletSpeed, IEnemyTarget* target, float autoDisableTime,
                                     bool disableOnHit, float stunSeconds) {
    PlayerBulletBehavior::Initialise(bulletDamage, bulletSpeed, target, autoDisableTime, disableOnHit);
    stunDuration = stunSeconds;
    hitsPerformed = 0;
    if (trailRenderer != nullptr) trailRenderer->Clear();

    targets.clear();
    for (LevelSystem::ILevelEnemy* enemy : LevelSystem::ActiveRoom::GetAliveEnemies()) {
        if (auto* chainTarget = dynamic_cast<IEnemyTarget*>(enemy); chainTarget != nullptr && !chainTarget->IsDead()) {
            targets.push_back(RefTo(chainTarget));
        }
    }
    const CharacterBehaviour* character = CharacterBehaviour::Instance();
    // Distances are measured from the character, not the bolt, and the order is not refreshed
    // later, however the enemies move.
    const Engine::Vector3 from = character != nullptr ? character->GetTransform().Position() : GetTransform().Position();
    std::stable_sort(targets.begin(), targets.end(), [from](const Engine::Ref<IEnemyTarget>& a, const Engine::Ref<IEnemyTarget>& b) {
        return M::SqrDistance(a->TargetTransform().Position(), from) < M::SqrDistance(b->TargetTransform().Position(), from);
    });
}

void TeslaBulletBehavior::Move(float stepSeconds) {
    // Entries whose object went count as dead.
    while (!targets.empty() && targets.front().Get() == nullptr) targets.erase(targets.begin());
    // Also covers a bolt launched with nobody alive, which ends on its first step.
    if (targets.empty() || hitsPerformed >= targetsHitGoal) {
        Finish();
        return;
    }
    IEnemyTarget& next = *targets.front();
    const Engine::Vector3 aim = next.TargetTransform().Position() + M::Up * AimHeight;
    const Engine::Vector3 toAim = aim - GetTransform().Position();
    // A bolt already at its aim point has no direction to look along, so it keeps its heading.
    if (M::SqrMagnitude(toAim) > M::Epsilon) GetTransform().SetRotation(M::LookRotation(toAim));
    PlayerBulletBehavior::Move(stepSeconds);
    // An enemy killed by something else is dropped here, without counting as a hit.
    if (next.IsDead()) targets.erase(targets.begin());
}

void TeslaBulletBehavior::OnEnemyHitted(IEnemyTarget* enemy) {
    if (enemy == nullptr) return;
    enemy->Stun(stunDuration);
    hitParticle.Play(GetRuntime(), GetTransform().Position());
    if (trailRenderer != nullptr) trailRenderer->Clear();
    // The hit enemy need not be the front entry: one struck on the way counts as a hit and is
    // crossed off too.
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [enemy](const Engine::Ref<IEnemyTarget>& t) {
                                     const IEnemyTarget* listed = t.Get();
                                     return listed == nullptr || listed == enemy || listed->IsDead();
                                 }),
                  targets.end());
    ++hitsPerformed;
    // The base deals the damage before calling this, so a bolt of 100 hits for 100, then 30, then
    // 30; the factor is applied once, not per hit.
    if (hitsPerformed == 1) damage *= ChainDamageFactor;
    if (targets.empty() || hitsPerformed >= targetsHitGoal) Finish();
}

void TeslaBulletBehavior::OnObstacleHitted() {
    PlayerBulletBehavior::OnObstacleHitted();
    wallHitParticle.Play(GetRuntime(), GetTransform().Position());
    if (trailRenderer != nullptr) trailRenderer->Clear();
}

void TeslaBulletBehavior::Finish() {
    if (trailRenderer != nullptr) trailRenderer->Clear();
    Deactivate();
}

}  // namespace Kelvarin::Strandfire
