/*
 * Copies weapons without sharing save records and fills weapons and rarities from JSON. A
 * memberwise copy would leave save pointing at the other weapon's record, so both copy operations
 * carry over only the card count and use the copy's own record. A copy that should write to a
 * saved record needs its own SetSave call.
 */
#include "game/character/WeaponData.h"

namespace Kelvarin::Strandfire {

// A copy is designer data only: it starts on its own record with the same card count.
WeaponData::WeaponData(const WeaponData& other)
    : name(other.name), type(other.type), upgradeType(other.upgradeType), rarity(other.rarity), icon(other.icon) {
    ownSave.CardsAmount = other.CardsAmount();
}

WeaponData& WeaponData::operator=(const WeaponData& other) {
    if (this == &other) return *this;
    name = other.name;
    type = other.type;
    upgradeType = other.upgradeType;
    rarity = other.rarity;
    icon = other.icon;
    // The count comes from whichever record the other weapon uses. A record this weapon was
    // attached to is left untouched and no longer followed.
    ownSave.CardsAmount = other.CardsAmount();
    save = &ownSave;
    return *this;
}

std::string WeaponData::SaveName() const { return "Weapon_" + std::string(Upgrades::UpgradeEnumName(type)); }

void ReadJson(const Engine::JsonReader& reader, RarityData& out) {
    out.rarity = reader.Required<Rarity>("rarity");
    out.name = reader.Required<std::string>("name");
    // Passing the current color as the fallback keeps the white default when the key is absent.
    out.mainColor = reader.Optional<Engine::Color>("mainColor", out.mainColor);
    out.textColor = reader.Optional<Engine::Color>("textColor", out.textColor);
}

void ReadJson(const Engine::JsonReader& reader, WeaponData& out) {
    out.name = reader.Required<std::string>("name");
    out.type = reader.Required<WeaponType>("type");
    out.upgradeType = reader.Required<Upgrades::UpgradeType>("upgradeType");
    out.rarity = reader.Optional<Rarity>("rarity", Rarity::Common);
    out.icon = reader.Optional<std::string>("icon", "");
}

}  // namespace Kelvarin::Strandfire
