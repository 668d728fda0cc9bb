/*
 * Passes level and room events on to the level's special behaviours, answers questions about its
 * chests and rewards, and fills the level from JSON. ReadJson builds the behaviour list that the
 * event methods later walk, so events sent before it has run reach nobody. The reward getters work
 * from the drop list on every call and keep no result, so they change nothing in the level.
 */
#include "game/level/LevelData.h"

#include <algorithm>

namespace Kelvarin::LevelSystem {

void LevelData::OnLevelInitialised() {
    for (const auto& b : specialBehaviours) b->OnLevelInitialised();
}
void LevelData::OnLevelLoaded() {
    for (const auto& b : specialBehaviours) b->OnLevelLoaded();
}
void LevelData::OnLevelUnloaded() {
    for (const auto& b : specialBehaviours) b->OnLevelUnloaded();
}
void LevelData::OnLevelStarted() {
    for (const auto& b : specialBehaviours) b->OnLevelStarted();
}
void LevelData::OnLevelFailed() {
    for (const auto& b : specialBehaviours) b->OnLevelFailed();
}
void LevelData::OnLevelCompleted() {
    for (const auto& b : specialBehaviours) b->OnLevelCompleted();
}
void LevelData::OnRoomEntered() {
    for (const auto& b : specialBehaviours) b->OnRoomEntered();
}
void LevelData::OnRoomLeaved() {
    for (const auto& b : specialBehaviours) b->OnRoomLeaved();
}

int LevelData::GetChestsAmount(bool includeRewarded) const {
    int count = 0;
    for (const RoomData& room : rooms) {
        for (const ChestEntityData& chest : room.Chests()) {
            // Slots that are not inited never count, whatever their type. With two inited Standart
            // chests, one inited Rewarded and one unused slot, the result is 2, or 3 with
            // includeRewarded.
            if (chest.IsInited && (includeRewarded || chest.ChestType != LevelChestType::Rewarded)) ++count;
        }
    }
    return count;
}

int LevelData::GetCoinsReward() const {
    for (const DropData& drop : dropData) {
        if (drop.IsCoin()) return drop.amount;
    }
    return 0;
}

std::vector<Strandfire::WeaponType> LevelData::GetCardsReward(const WeaponUnlockedQuery& isWeaponUnlocked) const {
    std::vector<Strandfire::WeaponType> cards;
    for (const DropData& drop : dropData) {
        if (drop.dropType != DropableItemType::WeaponCard) continue;
        // An empty query counts every weapon as locked, so all cards are kept.
        if (isWeaponUnlocked && isWeaponUnlocked(drop.cardType)) continue;
        // An amount of 3 adds the same weapon three times. The clamp turns a negative amount into
        // no cards; cast directly to size_t it would become a huge count.
        cards.insert(cards.end(), static_cast<size_t>(std::max(drop.amount, 0)), drop.cardType);
    }
    return cards;
}

void ReadJson(const Engine::JsonReader& reader, LevelData& out) {
    out.type = reader.Optional<LevelType>("type", LevelType::Default);
    out.rooms = reader.Required<std::vector<RoomData>>("rooms");
    out.xpAmount = reader.Required<int>("xpAmount", {0, 1'000'000'000});
    out.requiredUpg = reader.Required<int>("requiredUpg", {0, 1'000'000});
    out.enemiesLevel = reader.Required<int>("enemiesLevel", {0, 1'000'000});
    out.hasCharacterSuggestion = reader.Optional<bool>("hasCharacterSuggestion", false);
    out.healSpawnPercent = reader.Optional<float>("healSpawnPercent", 0.5f, {0.0f, 1.0f});
    out.dropData = reader.Optional<std::vector<DropData>>("dropData", {});
    // The loop below appends, so both lists start empty in case the level already held behaviours.
    out.specialBehaviours.clear();
    out.specialBehaviourKinds.clear();
    for (const Engine::JsonReader& element : reader.OptionalArray("specialBehaviours")) {
        std::string kind;
        auto behaviour = LevelSpecialBehaviour::Create(element, kind);
        // Skipping the kind along with the behaviour keeps both lists the same length, with index
        // i meaning the same entry in each.
        if (!behaviour) continue;
        out.specialBehaviours.push_back(std::move(behaviour));
        out.specialBehaviourKinds.push_back(std::move(kind));
    }
}

}  // namespace Kelvarin::LevelSystem
