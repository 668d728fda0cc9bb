/*
 * Wires the sniper boss's three states into a closed loop. Each state decides for itself when it
 * is finished; the transitions only name the successor, so a state that does not report its finish
 * holds the boss where it is.
 */
#include "game/enemies/BossSniperStateMachine.h"

#include "game/enemies/BossSniperAimState.h"
#include "game/enemies/BossSniperAttackState.h"
#include "game/enemies/BossSniperChangingPositionState.h"
#include "game/enemies/EnemyConditions.h"

namespace Kelvarin::Enemy {

using Conditions::GoTo;
using S_ = BossSniperStates;

void BossSniperStateMachine::Awake() {
    enemy = GetGameObject().GetComponent<Strandfire::BossSniperBehavior>();
    // The states are built on a reference to the boss, so without one no state or transition is
    // added.
    if (enemy == nullptr) {
        Engine::Log::ErrorF("[State Machine]: {0} has no BossSniperBehavior", GetGameObject().Name());
        return;
    }
    BossSniper& e = *enemy;
    AddState(S_::ChangingPosition, std::make_unique<BossSniperChangingPositionState>(e));
    AddState(S_::Aiming, std::make_unique<BossSniperAimState>(e));
    AddState(S_::Shooting, std::make_unique<BossSniperAttackState>(e));
    AddTransition(S_::ChangingPosition, {[](S_& next) { return GoTo(next, S_::Aiming); }, StateTransitionType::OnFinish});
    AddTransition(S_::Aiming, {[](S_& next) { return GoTo(next, S_::Shooting); }, StateTransitionType::OnFinish});
    AddTransition(S_::Shooting, {[](S_& next) { return GoTo(next, S_::ChangingPosition); }, StateTransitionType::OnFinish});
}

}  // namespace Kelvarin::Enemy
