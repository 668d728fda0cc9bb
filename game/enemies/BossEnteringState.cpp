/*
 * Listens for OnEntered only between OnStart and OnEnd, dropping the subscription on leaving.
 */
#include "game/enemies/BossEnteringState.h"

namespace Kelvarin::Enemy {

void BossEnteringState::OnStart() {
    entered = Target->OnEntered.Subscribe([this] { InvokeOnFinished(); });
}

void BossEnteringState::OnEnd() { entered.Reset(); }

}  // namespace Kelvarin::Enemy
