/*
 * Moves one pickup from its throw to its disappearance, using tweens for motion and two level
 * events for early endings. Initialise closes the object for collecting, Throw starts the flight,
 * Landed opens it after the pick delay, and a touch or the player's exit credits the drop and
 * calls Pick. Initialise has to come before Throw, because it takes the delay that Landed reads
 * and subscribes to the player's death. The flags isPicked and availableToPick decide whether a
 * contact counts, and Vanish is the shared end that drops subscriptions and tweens.
 */
#include "game/level/ItemDropBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/Ease.h"
#include "engine/time/EaseCurve.h"
#include "game/level/Drop.h"
#include "game/level/DropIdleAnimation.h"
#include "game/level/LevelController.h"

namespace Kelvarin::LevelSystem {

void ItemDropBehaviour::Awake() { playerLayer = Engine::LayerMask::NameToLayer("Player"); }

void ItemDropBehaviour::Initialise(const DropData& data, float availableDelay, float autoDelay, bool ignore) {
    BaseDropBehaviour::Initialise(data, availableDelay, autoDelay, ignore);
    // A reused object may still carry tweens, an enabled trigger or an exit subscription from its
    // last use, so these are cleared first. From here on it reacts to the player's death, but to
    // the exit only once thrown.
    KillTweens();
    availableToPick = false;
    SetAnimatorActive(false);
    SetTriggerActive(false);
    exitSubscription.Reset();
    deathSubscription = LevelController::OnPlayerDiedEvent.Subscribe([this] { Vanish(); });
}

void ItemDropBehaviour::Throw(Engine::Vector3 position, std::shared_ptr<const Engine::EaseCurve> horizontal,
                              std::shared_ptr<const Engine::EaseCurve> vertical, float timeSeconds) {
    exitSubscription = LevelController::OnPlayerExitLevelEvent.Subscribe([this] { OnPlayerExitLevel(); });
    SetTriggerActive(false);
    // Also cancels a pending pick delay, so the timer of an earlier throw can't open the pickup in
    // the middle of this flight.
    KillTweens();

    flightStart = GetTransform().Position();
    flightTarget = position;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // Two tweens on one position: the horizontal one writes x and z, the vertical one y.
    horizontalTween = tweens.Float(0.0f, 1.0f, timeSeconds, [this](float t) {
        Engine::Transform& transform = GetTransform();
        // The position is read afresh on each step, so the height written by the other tween
        // survives. From x 2 to x 6, a t of 0.5 gives 4; a curve value above 1 carries it past the
        // target.
        Engine::Vector3 p = transform.Position();
        p.x = flightStart.x + (flightTarget.x - flightStart.x) * t;
        p.z = flightStart.z + (flightTarget.z - flightStart.z) * t;
        transform.SetPosition(p);
    }, this);
    verticalTween = tweens.Float(0.0f, 1.0f, timeSeconds, [this](float t) {
        Engine::Transform& transform = GetTransform();
        Engine::Vector3 p = transform.Position();
        p.y = flightStart.y + (flightTarget.y - flightStart.y) * t;
        transform.SetPosition(p);
    }, this);
    if (horizontal) {
        horizontalTween.SetCurve(std::move(horizontal));
    } else {
        horizontalTween.SetEase(Engine::Ease::Type::Linear);
    }
    if (vertical) {
        verticalTween.SetCurve(std::move(vertical));
    } else {
        verticalTween.SetEase(Engine::Ease::Type::Linear);
    }
    // Landing hangs on the vertical tween alone; both run for the same time.
    verticalTween.OnComplete([this] { Landed(); });
}

void ItemDropBehaviour::Landed() {
    SetAnimatorActive(true);
    OnLanded();
    auto makeAvailable = [this] {
        // The flag goes up before the trigger, so a contact that follows is not refused.
        availableToPick = true;
        SetTriggerActive(true);
    };
    if (availableToPickDelay <= 0.0f) {
        makeAvailable();
        return;
    }
    pickDelayTween = GetRuntime().Tweens().DelayedCall(availableToPickDelay, makeAvailable, Engine::TimeBase::Game, this);
}

// Credits nothing itself: callers run Drop::CollectItem first. The death subscription is kept
// until Vanish, so a death during the final flight still ends it.
void ItemDropBehaviour::Pick(bool moveToPlayer) {
    exitSubscription.Reset();
    if (isPicked) return;
    isPicked = true;
    availableToPick = false;
    KillTweens();
    SetAnimatorActive(false);
    SetTriggerActive(false);

    const Engine::GameObject* player = LevelController::PlayerObject();
    if (!moveToPlayer || player == nullptr) {
        Vanish();
        return;
    }
    // Sampled once, so the pickup flies to where the character stood, not after it.
    Engine::Vector3 target = player->GetTransform().Position();
    target.y = PickFlightHeight;
    pickFlightTween = GetRuntime()
                          .Tweens()
                          .Position(GetTransform(), target, PickFlightSeconds)
                          .SetEase(Engine::Ease::Type::SineIn)
                          .SetOwner(*this)
                          .OnComplete([this] { Vanish(); });
}

void ItemDropBehaviour::OnPlayerExitLevel() {
    if (AutoPicks() && !isPicked) {
        Drop::CollectItem(*this);
        Pick(false);
        return;
    }
    Vanish();
}

void ItemDropBehaviour::OnTriggerEnter(Engine::Collider& other) { OnPlayerContact(other); }

// A contact refused on entry, for instance while IsPickable is false, is tried again as long as
// the character stays inside.
void ItemDropBehaviour::OnTriggerStay(Engine::Collider& other) { OnPlayerContact(other); }

void ItemDropBehaviour::OnPlayerContact(Engine::Collider& other) {
    // The character's body collects, not its detector sphere or other triggers on the layer.
    if (isPicked || !availableToPick || ignoreCollector || playerLayer < 0) return;
    if (other.IsTrigger() || other.GetGameObject().Layer() != playerLayer) return;
    if (!IsPickable()) return;
    Drop::CollectItem(*this);
    Pick(true);
}

void ItemDropBehaviour::SetTriggerActive(bool active) {
    if (triggerRef != nullptr) triggerRef->SetEnabled(active);
}

void ItemDropBehaviour::SetAnimatorActive(bool active) {
    if (animator != nullptr) animator->SetEnabled(active);
}

void ItemDropBehaviour::KillTweens() {
    horizontalTween.Kill();
    verticalTween.Kill();
    pickDelayTween.Kill();
    pickFlightTween.Kill();
}

void ItemDropBehaviour::Vanish() {
    exitSubscription.Reset();
    deathSubscription.Reset();
    KillTweens();
    // Deactivating leads to OnDisable, which repeats the cleanup; doing it above as well covers an
    // object that is already inactive.
    if (GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
}

void ItemDropBehaviour::OnDisable() {
    // Returned to the pool by anyone: it no longer listens or moves.
    exitSubscription.Reset();
    deathSubscription.Reset();
    KillTweens();
}

}  // namespace Kelvarin::LevelSystem
