#pragma once
// BufferManager: the table of active buffs of the level being played. It draws the offers of the
// buff choice, grants buffs, pushes the accumulated factors into the character (health, speed) and
// its gun (damage, fire rate), counts the timed buffs down once per second of game time, and
// writes and restores the snapshot an interrupted endless run keeps.
//
// Factors of one type add up and never compound: two +20 % grants make x 1.4 of the base value.
// Timed buffs (invincibility, speed) extend: a second grant adds its seconds to what is left.
//
// One component on the game controller's object (slot Buffs), initialised in the start-up order;
// Instance() reaches it. The table is cleared at every level load (OnEnterGame); within a level it
// lives from room to room, and because every room load sets the character's health and speed
// factors back to 1, the manager pushes its current factors again once the room is placed.
//
// What it pushes into: the live CharacterBehaviour and its gun, the HUD (UIGame) and the buff
// choice page (UIOpenChestPanel) of the page controller. Any of them may be missing (menus, tests):
// the table still changes. Main thread only.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/buffs/BufferData.h"
#include "game/buffs/PlayerBuffer.h"
#include "game/core/IGameSubsystemController.h"

#include <array>
#include <optional>
#include <vector>

namespace Kelvarin::LevelSystem {
struct WuJinSaveData;
}

namespace Kelvarin::Buffer {

class ChestReward;

class BufferManager final : public Engine::Behaviour, public IGameSubsystemController {
public:
    // A speed boost lasts this long; a second grant adds as much again.
    static constexpr int YiSuTiShenSeconds = 30;
    static constexpr float CountdownPeriodSeconds = 1.0f;

    BufferManager() = default;
    BufferManager(const BufferManager&) = delete;
    BufferManager& operator=(const BufferManager&) = delete;

    // Designer data: the offerable buffs. Left empty, Initialise takes the loaded database's.
    std::vector<BufferData> buffers;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Buffs; }
    // Becomes the instance, copies `buffers` for the draw and starts following room loads.
    void Initialise() override;

    // The manager of the current game scene; null before Initialise and once it is destroyed.
    [[nodiscard]] static BufferManager* Instance() { return instance.Get(); }

    // A level (campaign or endless) is entered or left: every buff goes.
    void OnEnterGame();
    void OnExitGame();

    // Three offers from three different definitions, exactly one of them strong (its place is
    // random). An offer's value is the growth itself: seconds, or a multiplier. With fewer than
    // three definitions (content the loader refuses) the list is shorter and an error is logged.
    [[nodiscard]] std::vector<PlayerBuffer> GetRandomBuffer();
    // The grant an option stands for (its numerical: seconds, or the increment of a factor).
    [[nodiscard]] static PlayerBuffer CovertRewardToPlayerBuffer(const ChestReward& option);
    // The duration rule of offers and grants: invincibility whole seconds (7.5 gives 7), speed 30,
    // the others NoCountdown.
    [[nodiscard]] static int DurationFor(BufferType type, float value);

    // Grants `grant` (value: seconds for invincibility, the increment otherwise). An entry of the
    // same type grows: its seconds extend (unless it has no countdown) and its value adds up.
    // Invincibility raises CharacterBehaviour::OpenWudi, also when it only extends.
    void ApplyBuffer(const PlayerBuffer& grant);
    // One grant per active entry, in type order; applied to an empty table it rebuilds the same
    // entries and factors.
    [[nodiscard]] std::vector<PlayerBuffer> GetAllBuffer() const;
    // Applies the buffs of a saved endless run in their order.
    void RecoverBuffer(const LevelSystem::WuJinSaveData& data);

    [[nodiscard]] bool HasBuffer(BufferType type) const;
    // The active entry's value (the total factor, or the seconds granted); 0 and an error for a
    // type without an entry (ask HasBuffer first).
    [[nodiscard]] float GetBufferValue(BufferType type) const;
    // The active entry of a type, if any.
    [[nodiscard]] const std::optional<PlayerBuffer>& Entry(BufferType type) const;

    // One physics step of `stepSeconds` game seconds: once a whole second has gathered (the rest
    // carries over), the timed buffs lose a second each and the HUD shows what is left; one that
    // reaches 0 is removed in the same tick (invincibility raises CloseWudi). FixedUpdate calls it
    // with the fixed step, so nothing counts while the time scale is 0.
    void CountdownStep(float stepSeconds);
    // Seconds gathered towards the next tick.
    [[nodiscard]] float CountdownTime() const { return time; }

    // The health and speed factors of the table into the character again (a room load set them
    // back to 1 while the table kept its entries).
    void PushCharacterFactors() const;

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] static size_t IndexOf(BufferType type) { return static_cast<size_t>(type); }
    // Pushes one factor entry's total into the character, its gun, the HUD and the choice page.
    static void PushFactor(BufferType type, float factor);
    // A timed entry lost a second: the HUD's read-out of `type` shows `seconds`.
    static void ShowRemaining(BufferType type, int seconds);

    std::vector<BufferData> randomBuffers;
    // At most one entry per type, looked up by type.
    std::array<std::optional<PlayerBuffer>, BufferTypeCount> currentBuffer{};
    float time = 0.0f;
    Engine::Subscription roomLoaded;

    static inline Engine::Ref<BufferManager> instance;
};

}  // namespace Kelvarin::Buffer
