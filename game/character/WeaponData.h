#pragma once
// One weapon of the roster (designer data inside WeaponDatabase) with its card count, and the
// rarities. Save records: "Weapon_" + weapon type name (cards) and "weapon_save" (selection).
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "game/character/UpgradeType.h"
#include "game/character/WeaponType.h"
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

#include <array>
#include <string>

namespace Kelvarin::Strandfire {

enum class Rarity { Common = 0, Uncomon = 1, Rare = 2, Epic = 3, Legendary = 4, Artifact = 5 };

struct RarityData {
    Rarity rarity = Rarity::Common;
    std::string name;
    Engine::Color mainColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class WeaponSave final : public ISaveObject {
public:
    int CardsAmount = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"CardsAmount", CardsAmount}}; }
    void FromJson(const nlohmann::ordered_json& json) override { CardsAmount = SavedInt(json, "CardsAmount", CardsAmount); }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (CardsAmount < 0) check.Broken(fmt::format("CardsAmount {} is negative", CardsAmount));
    }
};

class GlobalWeaponsSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "weapon_save";
    int selectedWeaponIndex = 0;

    // The weapon count of the loaded content, for the range check of a stored selection (the
    // database wraps an index past its end onto a weapon the player may not own). Zero until
    // the weapons are loaded; then only negative indices are caught.
    static inline int contentWeaponCount = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"selectedWeaponIndex", selectedWeaponIndex}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        selectedWeaponIndex = SavedInt(json, "selectedWeaponIndex", selectedWeaponIndex);
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (selectedWeaponIndex < 0) check.Broken(fmt::format("selectedWeaponIndex {} is negative", selectedWeaponIndex));
        if (contentWeaponCount > 0 && selectedWeaponIndex >= contentWeaponCount) {
            check.Broken(fmt::format("selectedWeaponIndex {} is past the {} weapons", selectedWeaponIndex,
                                     contentWeaponCount));
        }
    }
};

class WeaponData final {
public:
    std::string name;
    WeaponType type = WeaponType::Minigun;
    Upgrades::UpgradeType upgradeType = Upgrades::UpgradeType::Minigun;
    Rarity rarity = Rarity::Common;
    std::string icon;

    [[nodiscard]] int CardsAmount() const { return save->CardsAmount; }
    void SetCardsAmount(int amount) {
        save->CardsAmount = amount;
        save->MarkChanged();
    }
    // Attaches the saved card count; null keeps the weapon on a record of its own.
    void SetSave(WeaponSave* record) { save = record != nullptr ? record : &ownSave; }
    // "Weapon_" + the type's member name.
    [[nodiscard]] std::string SaveName() const;

    WeaponData() = default;
    // Declaring the copy operations also removes the implicit moves, so std::move on a weapon, or
    // a vector that grows, copies it and puts the copy on its own record. Attach records once the
    // weapon has its final place.
    WeaponData(const WeaponData& other);
    WeaponData& operator=(const WeaponData& other);

private:
    WeaponSave ownSave;
    // Points into this very object until SetSave and is never null, so the card accessors need no
    // check.
    WeaponSave* save = &ownSave;
};

void ReadJson(const Engine::JsonReader& reader, RarityData& out);
void ReadJson(const Engine::JsonReader& reader, WeaponData& out);

}  // namespace Kelvarin::Strandfire

namespace Engine {

// A new rarity needs an entry here and a larger array size; without the entry, UpgradeEnumName
// gives an empty name for it.
template <>
struct EnumNames<Kelvarin::Strandfire::Rarity> {
    using E = Kelvarin::Strandfire::Rarity;
    static constexpr std::array<EnumEntry<E>, 6> Entries{{{"Common", E::Common},
                                                          {"Uncomon", E::Uncomon},
                                                          {"Rare", E::Rare},
                                                          {"Epic", E::Epic},
                                                          {"Legendary", E::Legendary},
                                                          {"Artifact", E::Artifact}}};
};

}  // namespace Engine
