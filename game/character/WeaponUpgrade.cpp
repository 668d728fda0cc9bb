/*
 * Fills one weapon stage from JSON: the shared stage fields first, then the gun's own values, with
 * two helpers for the two-ended ranges.
 */
#include "game/character/WeaponUpgrade.h"

namespace Kelvarin::Upgrades {
namespace {

// The fallback is used only when the key is absent and not required; a range that is present must
// have both values.
DuoInt ReadDuoInt(const Engine::JsonReader& parent, std::string_view key, DuoInt fallback, bool required) {
    if (!required && !parent.Has(key)) return fallback;
    const Engine::JsonReader range = parent.Object(key);
    return {range.Required<int>("firstValue"), range.Required<int>("secondValue")};
}

DuoFloat ReadDuoFloat(const Engine::JsonReader& parent, std::string_view key) {
    const Engine::JsonReader range = parent.Object(key);
    DuoFloat value;
    value.firstValue = range.Required<float>("firstValue");
    value.secondValue = range.Required<float>("secondValue");
    return value;
}

}  // namespace

void ReadJson(const Engine::JsonReader& reader, BaseWeaponUpgradeStage& out) {
    ReadBaseStageFields(reader, out);
    out.gunTemplate = reader.Optional<std::string>("gunTemplate", "");
    out.bulletTemplate = reader.Optional<std::string>("bulletTemplate", "");
    out.damage = ReadDuoInt(reader, "damage", {}, true);
    // DuoInt itself accepts its ends in either order, but damage must not descend: 40 to 50
    // passes, as does 40 to 40, while 50 to 40 fails.
    if (out.damage.firstValue < 0 || out.damage.secondValue < out.damage.firstValue) {
        reader.FailAt("damage", "a range with 0 <= firstValue <= secondValue");
    }
    out.rangeRadius = reader.Required<float>("rangeRadius", {0.0f, 1000.0f});
    out.fireRate = reader.Required<float>("fireRate", {0.01f, 1000.0f});
    out.spread = reader.Optional<float>("spread", 0.0f, {0.0f, 180.0f});
    out.houZuoLi = reader.Optional<float>("houZuoLi", 0.0f);
    out.power = reader.Required<int>("power", {0, 1'000'000'000});
    out.bulletsPerShot = ReadDuoInt(reader, "bulletsPerShot", {1, 1}, false);
    out.bulletSpeed = ReadDuoFloat(reader, "bulletSpeed");
    // A stage without this key gets -1, which keeps it out of the key stages WeaponsController
    // collects.
    out.keyUpgradeNumber = reader.Optional<int>("keyUpgradeNumber", -1, {-1, 1'000'000});
}

}  // namespace Kelvarin::Upgrades
