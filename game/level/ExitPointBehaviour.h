#pragma once
// The exit gate of a room. Closed when placed; the level controller opens it once the room is
// cleared; the first time the player's collider is inside its trigger while it is open it
// reports the exit (once) to the level controller.
//
// The trigger collider sits on the gate's own object (triggers reach the collider's object).
#include "engine/core/Behaviour.h"

namespace Kelvarin::LevelSystem {

class ExitPointBehaviour : public Engine::Behaviour {
public:
    // Placed in a room: closed.
    virtual void Initialise() {}
    // The room is cleared: the gate opens.
    virtual void OnExitActivated();
    // The player walked in while it was open: closes to triggers, then hands over to the level.
    virtual void OnPlayerEnteredExit();
    // The room is being removed.
    virtual void Unload() {}

    [[nodiscard]] bool IsExitActivated() const { return isExitActivated; }

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

    bool isExitActivated = false;

private:
    void OnPlayerContact(Engine::Collider& other);
    int playerLayer = -1;
};

}  // namespace Kelvarin::LevelSystem
