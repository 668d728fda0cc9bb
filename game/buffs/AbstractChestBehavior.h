#pragma once
// The base of the chests that stand in rooms. The room hands every chest its contents (Init); the
// chest watches its zone, the trigger collider on its own object, for the character's body and
// answers with ChestApproached / ChestLeft. How a chest opens is its kind's business: the
// standard and the collapsed chest fill while the player stands in the zone and open the buff
// choice, the rewarded chest opens through a rewarded advertisement. Every kind drops its
// contents once it is open (DropResources) and then raises OnChestOpenedEvent.
//
// Chests come from the room's pools: Init starts a chest over each time it is placed.
//
// Template fields (see BuffComponentTypes): "animatorRef" (an Animator with the triggers "Idle",
// "Shake" and "Open"), "particle" (the object shown while the chest is closed).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TimerService.h"
#include "game/core/DuoInt.h"
#include "game/level/DropData.h"
#include "game/level/ILevelChest.h"

#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Collider;
class GameObject;
}  // namespace Engine

namespace Kelvarin::Buffer {

class AbstractChestBehavior : public Engine::Behaviour, public LevelSystem::ILevelChest {
public:
    static constexpr int DefaultMinCoinPieces = 9;
    static constexpr int DefaultMaxCoinPieces = 11;
    // Coin pieces leave one after another, this far apart.
    static constexpr float CoinPieceSeconds = 0.05f;
    // From the lid opening to the contents flying out.
    static constexpr float OpenedDelaySeconds = 0.3f;
    // Seconds before a dropped piece can be collected.
    static constexpr float CoinPickDelaySeconds = 0.5f;
    static constexpr float ItemPickDelaySeconds = 0.6f;
    // The light buzz of an opening chest.
    static constexpr int OpenVibrationMilliseconds = 20;
    static constexpr float OpenVibrationStrength = 0.3f;
    static constexpr const char* CoinDropSound = "coinDrop";
    static constexpr const char* OpenSound = "chestOpen";
    static constexpr std::string_view IdleTrigger = "Idle";
    static constexpr std::string_view ShakeTrigger = "Shake";
    static constexpr std::string_view OpenTrigger = "Open";

    // --- designer data
    Engine::Ref<Engine::Animator> animatorRef;
    Engine::Ref<Engine::GameObject> particle;

    // --- state
    std::vector<LevelSystem::DropData> dropData;
    // How many pieces the coins are thrown in, both ends included.
    DuoInt itemsAmountRange{DefaultMinCoinPieces, DefaultMaxCoinPieces};
    bool opened = false;
    // Passed on to the coin pieces: rewarded coins go straight into the wallet.
    bool isRewarded = false;

    // A chest has dropped its contents.
    static inline Engine::Event<AbstractChestBehavior&> OnChestOpenedEvent;
    static void ResetStatics() { OnChestOpenedEvent.Clear(); }

    // --- slots, in order
    // Closed again with these contents: particle shown, "Idle", 9 to 11 coin pieces.
    void Init(const std::vector<LevelSystem::DropData>& drops) override;
    // The character's body entered / left the zone.
    virtual void ChestApproached() = 0;
    virtual void ChestLeft() = 0;

    // Throws the contents from just in front of the chest (nothing while gameplay is not active):
    // coins in a drawn number of pieces (at most one per coin, at least one), one after another;
    // weapon cards and other items at once, one pickup each. Then OnChestOpenedEvent.
    void DropResources();
    // `amount` coins in `pieceCount` pieces as the chest throws them: the count limited to 1 ...
    // amount, the remainder on the last piece (5 coins in 10 pieces: five of 1).
    [[nodiscard]] static std::vector<int> CoinPieces(int amount, int pieceCount);

    // Standing in the zone is what opens this kind (the standard and collapsed chests).
    [[nodiscard]] virtual bool OpensByStanding() const { return false; }
    [[nodiscard]] bool IsPlayerInZone() const { return playerInZone; }
    // Where a player stands to be in the zone (the chest's own position).
    [[nodiscard]] Engine::Vector3 ZoneCentre() const;
    // Zone centres of the chests of the active room that open by standing in them and are still
    // closed, for the autopilot. Clears `out` first.
    static void GetChestZonesToOpen(std::vector<Engine::Vector3>& out);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void SetTrigger(std::string_view trigger);
    void ShowParticle(bool visible);
    // The shared end of an opening: the particle goes, a light buzz.
    void HideParticleAndVibrate();
    // Every kind opens the same way: the lid ("Open") and its sound at once, then after
    // OpenedDelaySeconds the particle goes, the contents fly out and OnContentsDropped runs.
    void StartOpening();
    virtual void OnContentsDropped() {}

private:
    [[nodiscard]] bool IsCharacterBody(const Engine::Collider& other) const;
    void DropCoins(const LevelSystem::DropData& drop, Engine::Vector3 centre);

    void CancelOpening();

    int playerLayer = -1;
    bool playerInZone = false;
    Engine::TimerHandle openedTimer;
};

}  // namespace Kelvarin::Buffer
