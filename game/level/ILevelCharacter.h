#pragma once
// What the level flow asks of the player character. The character behaviour of the player
// template implements it; the level controller finds it on the spawned "[CHARACTER]" object and
// never reaches further into the character. Calls are made on the main thread only.
#include "engine/math/Math.h"
#include "game/level/INavMeshAgent.h"

namespace Kelvarin::LevelSystem {

class ILevelCharacter : public INavMeshAgent {
public:
    // Teleports the character (and its navigation agent) to a world position.
    virtual void SetPosition(Engine::Vector3 position) = 0;
    // Back to the start-of-room state; health is refilled only with `resetHealth`.
    virtual void Reload(bool resetHealth) = 0;
    // Movement-speed and health multipliers of buffs (1 = none).
    virtual void SetSpeedBeiLv(float factor) = 0;
    virtual void SetHealthBeiLv(float factor) = 0;

    virtual void Activate(bool active) = 0;
    virtual void ActivateMovement() = 0;
    virtual void ActivateAgent() = 0;
    virtual void DisableAgent() = 0;
    // Switches the character off (no input, no shooting, no agent).
    virtual void Disable() = 0;
    // Walks on along its facing for `seconds`, then disables itself (leaving through an exit).
    virtual void MoveForwardAndDisable(float seconds) = 0;
    // A level is about to be played: the gun recalculates its damage for it.
    virtual void OnLevelLoaded() = 0;
    // After a revive: the enemies already within weapon range are seen again.
    virtual void ResetDetector() = 0;
};

}  // namespace Kelvarin::LevelSystem
