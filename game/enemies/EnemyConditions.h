#pragma once
// The questions the enemy machines ask, by the letters their transition tables use:
//   V target in vision range, H woken by damage (unless IgnoreAttackAfterDamage), F target in
//   flee range, A target in attack range, S target in sight, P the player is dead.
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyController.h"

namespace Kelvarin::Enemy::Conditions {

using Strandfire::BaseEnemyBehavior;

[[nodiscard]] inline bool V(const BaseEnemyBehavior& e) { return e.IsTargetInVisionRange(); }
[[nodiscard]] inline bool H(const BaseEnemyBehavior& e) {
    return e.HasTakenDamage && !Strandfire::EnemyController::IgnoreAttackAfterDamage;
}
[[nodiscard]] inline bool F(const BaseEnemyBehavior& e) { return e.IsTargetInFleeRange(); }
[[nodiscard]] inline bool A(const BaseEnemyBehavior& e) { return e.IsTargetInAttackRange(); }
[[nodiscard]] inline bool S(const BaseEnemyBehavior& e) { return e.IsTargetInSight(); }
[[nodiscard]] inline bool P(const BaseEnemyBehavior& e) { return e.IsPlayerDead(); }

// Writes `state` into `next` and answers true: the last word of a transition that fires.
template <typename T>
[[nodiscard]] bool GoTo(T& next, T state) {
    next = state;
    return true;
}

}  // namespace Kelvarin::Enemy::Conditions
