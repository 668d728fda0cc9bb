/*
 * Reports the exit when something on the player layer touches the trigger of an open gate. Enter
 * and stay events share one check, and the open flag is what limits an opening to one report.
 */
#include "game/level/ExitPointBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/level/LevelController.h"

namespace Kelvarin::LevelSystem {

void ExitPointBehaviour::Awake() { playerLayer = Engine::LayerMask::NameToLayer("Player"); }

void ExitPointBehaviour::OnExitActivated() {
    Engine::Log::Info("OnExitActivated~~~~~~");
    isExitActivated = true;
}

void ExitPointBehaviour::OnPlayerEnteredExit() {
    // Cleared before the call, so a further contact cannot report the exit again.
    isExitActivated = false;
    LevelController::OnPlayerExitLevel();
}

void ExitPointBehaviour::OnTriggerEnter(Engine::Collider& other) { OnPlayerContact(other); }

// Needed for a player already standing in the trigger when the gate opens, whose enter event has
// passed.
void ExitPointBehaviour::OnTriggerStay(Engine::Collider& other) { OnPlayerContact(other); }

void ExitPointBehaviour::OnPlayerContact(Engine::Collider& other) {
    if (!isExitActivated || playerLayer < 0) return;
    if (other.GetGameObject().Layer() != playerLayer) return;
    OnPlayerEnteredExit();
}

}  // namespace Kelvarin::LevelSystem
