/*
 * Carries a room chest from closed to emptied. Init closes it and stores the contents, and the
 * trigger callbacks turn collider contacts into ChestApproached and ChestLeft. StartOpening, there
 * for the derived chests to call, sets a timer whose callback hides the particle and throws the
 * contents; coins then spread over further timers. `opened` and `openedTimer` hold the state
 * between these steps, so Init, OnDisable and OnDestroy all cancel the timer to keep an old
 * opening from running into the chest's next use.
 */
#include "game/buffs/AbstractChestBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/core/Vibration.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/LevelController.h"

#include <algorithm>

namespace Kelvarin::Buffer {

using LevelSystem::DropableItemType;
using LevelSystem::DropData;
using LevelSystem::DropFallingStyle;

void AbstractChestBehavior::Awake() { playerLayer = Engine::LayerMask::NameToLayer("Player"); }

void AbstractChestBehavior::Init(const std::vector<DropData>& drops) {
    // A timer still pending from an earlier opening would throw the new contents without the
    // player doing anything. `isRewarded` is not touched here and keeps its value from one Init to
    // the next.
    CancelOpening();
    opened = false;
    dropData = drops;
    ShowParticle(true);
    SetTrigger(IdleTrigger);
    itemsAmountRange = DuoInt{DefaultMinCoinPieces, DefaultMaxCoinPieces};
}

void AbstractChestBehavior::OnDisable() {
    // Back to the pool: whoever stood in the zone is gone with the room, and an opening under way
    // never finishes.
    playerInZone = false;
    CancelOpening();
}

void AbstractChestBehavior::OnDestroy() { CancelOpening(); }

void AbstractChestBehavior::CancelOpening() {
    // Without a current runtime there is no timer service to ask, and only the handle is emptied.
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->Timers().Cancel(openedTimer);
    openedTimer = {};
}

void AbstractChestBehavior::StartOpening() {
    // Set at once rather than when the contents fly out, so that GetChestZonesToOpen already
    // leaves this chest out during the 0.3 s in between.
    opened = true;
    SetTrigger(OpenTrigger);
    Engine::AudioSystem::Get(GetRuntime()).Play(OpenSound);
    CancelOpening();
    openedTimer = GetRuntime().Timers().After(
        OpenedDelaySeconds, Engine::TimeBase::Game,
        [this] {
            // The timer has fired, so the handle is dropped before a later CancelOpening can use
            // it.
            openedTimer = {};
            HideParticleAndVibrate();
            DropResources();
            OnContentsDropped();
        },
        this);
}

// `playerLayer` is -1 until Awake has run, and until then no collider counts as the body.
bool AbstractChestBehavior::IsCharacterBody(const Engine::Collider& other) const {
    // The body, not the detector sphere or another trigger the character carries.
    return playerLayer >= 0 && !other.IsTrigger() && other.GetGameObject().Layer() == playerLayer;
}

// `playerInZone` filters repeated contacts, so approach and leave calls alternate. OnDisable
// clears the flag without calling ChestLeft, which lets the next entry count as a new approach.
void AbstractChestBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!IsCharacterBody(other) || playerInZone) return;
    playerInZone = true;
    ChestApproached();
}

void AbstractChestBehavior::OnTriggerExit(Engine::Collider& other) {
    if (!IsCharacterBody(other) || !playerInZone) return;
    playerInZone = false;
    ChestLeft();
}

void AbstractChestBehavior::SetTrigger(std::string_view trigger) {
    if (Engine::Animator* animator = animatorRef.Get()) animator->SetTrigger(trigger);
}

void AbstractChestBehavior::ShowParticle(bool visible) {
    if (Engine::GameObject* look = particle.Get()) look->SetActive(visible);
}

void AbstractChestBehavior::HideParticleAndVibrate() {
    ShowParticle(false);
    Vibration::Vibrate(OpenVibrationMilliseconds, OpenVibrationStrength);
}

Engine::Vector3 AbstractChestBehavior::ZoneCentre() const { return GetTransform().Position(); }

void AbstractChestBehavior::GetChestZonesToOpen(std::vector<Engine::Vector3>& out) {
    out.clear();
    for (Engine::GameObject* object : LevelSystem::ActiveRoom::Chests()) {
        if (!object->ActiveInHierarchy()) continue;
        const auto* chest = object->GetComponent<AbstractChestBehavior>();
        if (chest != nullptr && chest->OpensByStanding() && !chest->opened) out.push_back(chest->ZoneCentre());
    }
}

std::vector<int> AbstractChestBehavior::CoinPieces(int amount, int pieceCount) {
    // std::clamp needs an upper bound not below the lower one, so an amount of 0 must leave before
    // it. With 7 coins, a pieceCount of 0 becomes 1 piece and 20 becomes 7.
    if (amount <= 0) return {};
    return LevelSystem::LevelController::SplitIntEqually(amount, std::clamp(pieceCount, 1, amount));
}

void AbstractChestBehavior::DropResources() {
    if (!LevelSystem::LevelController::IsGameplayActive()) return;
    // Just in front of the chest, towards the room's entrance.
    const Engine::Vector3 centre = GetTransform().Position() - Engine::Vector3(0.0f, 0.0f, 1.0f);
    Engine::Random& random = GetRuntime().Rng();
    for (const DropData& drop : dropData) {
        if (drop.dropType == DropableItemType::Currency) {
            DropCoins(drop, centre);
            continue;
        }
        // Cards keep a yaw of 0 so they all face the same way; other items get a random turn.
        const bool card = drop.dropType == DropableItemType::WeaponCard;
        for (int i = 0; i < drop.amount; ++i) {
            DropData piece = drop.Clone();
            piece.amount = 1;
            const float yaw = card ? 0.0f : random.Range(0.0f, 360.0f);
            (void)LevelSystem::Drop::DropItem(piece, centre, {0.0f, yaw, 0.0f}, DropFallingStyle::Default,
                                              ItemPickDelaySeconds, 0.0f, isRewarded);
        }
    }
    // Raised once per drop, when at most the first piece of each coin entry has been thrown.
    // Listeners can't assume that all the coins are out yet.
    OnChestOpenedEvent.Raise(*this);
}

void AbstractChestBehavior::DropCoins(const DropData& drop, Engine::Vector3 centre) {
    Engine::Runtime& runtime = GetRuntime();
    const std::vector<int> pieces = CoinPieces(drop.amount, itemsAmountRange.Random(runtime.Rng()));
    if (pieces.empty()) return;
    Engine::AudioSystem::Get(runtime).Play(CoinDropSound);
    // The later pieces run from timers, so they reach the chest through a Ref that can be checked
    // rather than through a bare `this`.
    const Engine::Ref<AbstractChestBehavior> self = this;
    for (size_t j = 0; j < pieces.size(); ++j) {
        DropData piece = drop.Clone();
        piece.amount = pieces[j];
        const bool rewarded = isRewarded;
        auto throwPiece = [self, piece, centre, rewarded] {
            // A room that went meanwhile takes its coins with it.
            const AbstractChestBehavior* chest = self.Get();
            if (chest == nullptr || !chest->GetGameObject().ActiveInHierarchy()) return;
            if (!LevelSystem::LevelController::IsGameplayActive()) return;
            const float yaw = chest->GetRuntime().Rng().Range(0.0f, 360.0f);
            (void)LevelSystem::Drop::DropItem(piece, centre, {0.0f, yaw, 0.0f}, DropFallingStyle::Coin,
                                              CoinPickDelaySeconds, 0.0f, rewarded);
        };
        if (j == 0) {
            throwPiece();
        } else {
            // Piece j waits j times 0.05 s: with 11 pieces the first leaves at once and the last
            // 0.5 s later.
            runtime.Timers().After(static_cast<float>(j) * CoinPieceSeconds, Engine::TimeBase::Game, throwPiece, this);
        }
    }
}

}  // namespace Kelvarin::Buffer
