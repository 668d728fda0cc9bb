/*
 * Turns the designer's weapon list into a roster with a fixed order and looks up weapons and
 * rarities. ReadJson leaves the list in file order, so positions match OrderedTracks only after
 * Init. Init replaces the whole vector, which invalidates pointers from earlier lookups and puts
 * the weapons on their own save records, so it belongs before SetSave and before any pointer is
 * kept.
 */
#include "game/character/WeaponDatabase.h"

#include "engine/core/Log.h"

#include <optional>

namespace Kelvarin::Strandfire {
namespace {

// Shotgun gives 2, while GunEnergy, which is not a main track, gives no position.
std::optional<size_t> FixedPosition(Upgrades::UpgradeType type) {
    for (size_t i = 0; i < WeaponDatabase::OrderedTracks.size(); ++i) {
        if (WeaponDatabase::OrderedTracks[i] == type) return i;
    }
    return std::nullopt;
}

}  // namespace

void WeaponDatabase::Init() {
    if (weapons.size() < OrderedTracks.size()) {
        Engine::Log::ErrorF("[Weapons]: The weapon database lists {0} weapons, at least {1} are needed",
                            weapons.size(), OrderedTracks.size());
    }
    const size_t count = weapons.size();
    std::vector<std::optional<size_t>> slotOf(count);  // target position of designer weapon i
    std::vector<bool> taken(count, false);
    // Main tracks first, so a designer list with a stray weapon at a fixed position still orders.
    for (size_t i = 0; i < count; ++i) {
        const auto fixed = FixedPosition(weapons[i].upgradeType);
        // The bound keeps a short roster in range. A second weapon of the same track finds its
        // place taken and is then handled like any other weapon.
        if (fixed && *fixed < count && !taken[*fixed]) {
            slotOf[i] = *fixed;
            taken[*fixed] = true;
        }
    }
    // Other weapons keep their own position where it is free; only displaced ones move after that.
    for (size_t i = 0; i < count; ++i) {
        if (slotOf[i] || taken[i]) continue;
        slotOf[i] = i;
        taken[i] = true;
    }
    for (size_t i = 0; i < count; ++i) {
        if (slotOf[i]) continue;
        // For the list Minigun, GunEnergy, MinigunPro, the first pass fills 0 and 1, so GunEnergy
        // starts at 1 and ends at 2. The search wraps around and must end, since each placed
        // weapon holds one slot and this one holds none yet.
        size_t slot = i;
        while (taken[slot]) slot = (slot + 1) % count;
        if (slot != i) Engine::Log::ErrorF("[Weapons]: {0} moved to position {1}, its place is taken", weapons[i].name, slot);
        slotOf[i] = slot;
        taken[slot] = true;
    }
    std::vector<WeaponData> ordered(count);
    for (size_t i = 0; i < count; ++i) ordered[*slotOf[i]] = weapons[i];
    weapons = std::move(ordered);
}

WeaponData* WeaponDatabase::GetWeaponByIndex(int index) {
    if (weapons.empty()) return nullptr;
    const int count = static_cast<int>(weapons.size());
    // The % operator keeps the sign of the index, so the count is added: with 8 weapons, -1 gives
    // 7 and 8 gives 0.
    return &weapons[static_cast<size_t>(((index % count) + count) % count)];
}

WeaponData* WeaponDatabase::GetWeapon(WeaponType type) {
    for (WeaponData& weapon : weapons) {
        if (weapon.type == type) return &weapon;
    }
    Engine::Log::Error("Weapon data of type: " + std::string(Upgrades::UpgradeEnumName(type)) + " is not found");
    return nullptr;
}

const RarityData* WeaponDatabase::GetRarityData(Rarity rarity) const {
    for (const RarityData& data : raritySettings) {
        if (data.rarity == rarity) return &data;
    }
    Engine::Log::Error("Rarity data of type: " + std::string(Upgrades::UpgradeEnumName(rarity)) + " is not found");
    return nullptr;
}

void ReadJson(const Engine::JsonReader& reader, WeaponDatabase& out) {
    out.weapons = reader.Required<std::vector<WeaponData>>("weapons");
    out.raritySettings = reader.Optional<std::vector<RarityData>>("raritySettings", {});
}

}  // namespace Kelvarin::Strandfire
