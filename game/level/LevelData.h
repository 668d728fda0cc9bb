#pragma once
// One level of a world: its rooms in play order, its rewards and its hooks. Designer data,
// embedded in its world's file; `World()` is set when the database is initialised.
#include "engine/content/JsonReader.h"
#include "game/character/WeaponType.h"
#include "game/level/DropData.h"
#include "game/level/LevelEnums.h"
#include "game/level/LevelSpecialBehaviour.h"
#include "game/level/RoomData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::LevelSystem {

class WorldData;

class LevelData final {
public:
    // Whether the player already owns a weapon (the weapons' progression answers it).
    using WeaponUnlockedQuery = std::function<bool(Strandfire::WeaponType)>;

    LevelData() = default;
    LevelData(LevelData&&) noexcept = default;
    LevelData& operator=(LevelData&&) noexcept = default;
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    [[nodiscard]] LevelType Type() const { return type; }
    [[nodiscard]] const std::vector<RoomData>& Rooms() const { return rooms; }
    [[nodiscard]] int XPAmount() const { return xpAmount; }
    [[nodiscard]] int RequiredUpg() const { return requiredUpg; }
    [[nodiscard]] int EnemiesLevel() const { return enemiesLevel; }
    [[nodiscard]] bool HasCharacterSuggestion() const { return hasCharacterSuggestion; }
    [[nodiscard]] float HealSpawnPercent() const { return healSpawnPercent; }
    [[nodiscard]] const std::vector<DropData>& GetDropData() const { return dropData; }
    [[nodiscard]] const std::vector<std::unique_ptr<LevelSpecialBehaviour>>& SpecialBehaviours() const {
        return specialBehaviours;
    }
    // The kinds named in "specialBehaviours", in order (the content check reads them).
    [[nodiscard]] const std::vector<std::string>& SpecialBehaviourKinds() const { return specialBehaviourKinds; }
    // The world that holds this level; null before the database is initialised.
    [[nodiscard]] WorldData* World() const { return world; }

    void Initialise(WorldData& owner) { world = &owner; }

    // Each tells every special behaviour, in array order.
    void OnLevelInitialised();
    void OnLevelLoaded();
    void OnLevelUnloaded();
    void OnLevelStarted();
    void OnLevelFailed();
    void OnLevelCompleted();
    void OnRoomEntered();
    void OnRoomLeaved();

    // Chest slots in use, over all rooms; Rewarded ones only with `includeRewarded`.
    [[nodiscard]] int GetChestsAmount(bool includeRewarded) const;
    // The amount of the coin entry (the first Currency/Coin drop); 0 without one.
    [[nodiscard]] int GetCoinsReward() const;
    // Each weapon card of the reward whose weapon is still locked, once per card, in list order.
    [[nodiscard]] std::vector<Strandfire::WeaponType> GetCardsReward(const WeaponUnlockedQuery& isWeaponUnlocked) const;

    friend void ReadJson(const Engine::JsonReader& reader, LevelData& out);

private:
    LevelType type = LevelType::Default;
    std::vector<RoomData> rooms;
    int xpAmount = 0;
    int requiredUpg = 0;
    int enemiesLevel = 0;
    bool hasCharacterSuggestion = false;
    float healSpawnPercent = 0.5f;
    std::vector<DropData> dropData;
    std::vector<std::unique_ptr<LevelSpecialBehaviour>> specialBehaviours;
    std::vector<std::string> specialBehaviourKinds;
    WorldData* world = nullptr;
};

void ReadJson(const Engine::JsonReader& reader, LevelData& out);

}  // namespace Kelvarin::LevelSystem
