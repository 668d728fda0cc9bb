#pragma once
// A pickup lying in the room: coins and other items. The drop service throws it from where an
// enemy died or a chest opened; it flies with its trigger off, lands, starts its idle animation
// and, after its pick delay, switches its trigger on. The player's solid collider (layer
// "Player") touching the trigger collects it when it is pickable: the drop service credits it
// (Drop::CollectItem) and the pickup flies to the character and vanishes (deactivated, which
// returns it to its pool).
//
// From the throw on it listens for the player leaving through the exit: then an auto-pickup is
// collected and vanishes, any other just vanishes. It vanishes too when the player dies.
//
// The object carries a trigger collider (designer `triggerRef`, on the pickup's own object so its
// trigger calls reach this behaviour) and, on a child, the idle animation (`animator`).
#include "engine/core/Event.h"
#include "engine/time/TweenCase.h"
#include "game/level/BaseDropBehaviour.h"

namespace Engine {
class Collider;
}

namespace Kelvarin::LevelSystem {

class DropIdleAnimation;

class ItemDropBehaviour : public BaseDropBehaviour {
public:
    // Where a collected pickup flies: the character's position at this height, in this time.
    static constexpr float PickFlightHeight = 0.625f;
    static constexpr float PickFlightSeconds = 0.3f;

    // --- designer data
    DropIdleAnimation* animator = nullptr;  // may be null
    Engine::Collider* triggerRef = nullptr; // may be null (then nothing collects it by touch)
    bool useAutoPickup = false;

    void Initialise(const DropData& data, float availableDelay, float autoDelay, bool ignore) override;
    void Pick(bool moveToPlayer) override;
    void Throw(Engine::Vector3 position, std::shared_ptr<const Engine::EaseCurve> horizontal,
               std::shared_ptr<const Engine::EaseCurve> vertical, float timeSeconds) override;

    // Landed and its pick delay over: the trigger is on.
    [[nodiscard]] bool IsAvailableToPick() const { return availableToPick; }
    [[nodiscard]] bool IsFlying() const { return horizontalTween.IsActive() || verticalTween.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

    // Whether auto-pick on exit collects it (cards always do).
    [[nodiscard]] virtual bool AutoPicks() const { return useAutoPickup; }
    // Called when it has landed, before the pick delay starts.
    virtual void OnLanded() {}

private:
    void OnPlayerContact(Engine::Collider& other);
    void OnPlayerExitLevel();
    void Landed();
    void SetTriggerActive(bool active);
    void SetAnimatorActive(bool active);
    void KillTweens();
    // Back to its pool.
    void Vanish();

    Engine::TweenCase horizontalTween;
    Engine::TweenCase verticalTween;
    Engine::TweenCase pickDelayTween;
    Engine::TweenCase pickFlightTween;
    Engine::Subscription exitSubscription;
    Engine::Subscription deathSubscription;
    Engine::Vector3 flightStart{0.0f};
    Engine::Vector3 flightTarget{0.0f};
    int playerLayer = -1;
    bool availableToPick = false;
};

}  // namespace Kelvarin::LevelSystem
