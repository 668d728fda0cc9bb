/*
 * Replaces the database's tracks with those read from JSON, in file order, which decides the track
 * UpgradesController registers when a type occurs twice. The old tracks are destroyed, so no
 * pointer to them may still be in use.
 */
#include "game/character/UpgradesDatabase.h"

namespace Kelvarin::Upgrades {

void ReadJson(const Engine::JsonReader& reader, UpgradesDatabase& out) {
    out.upgrades.clear();
    for (const Engine::JsonReader& track : reader.Array("upgrades")) {
        if (!track.IsObject()) {
            track.Fail("object");
            continue;
        }
        const auto type = track.Required<UpgradeType>("upgradeType");
        // The title also becomes part of the tracker event in UpgradePurchase, so changing it
        // changes the event name.
        auto title = track.Optional<std::string>("title", std::string(UpgradeEnumName(type)));
        auto stages = track.Required<std::vector<BaseWeaponUpgradeStage>>("upgrades");
        track.ReportUnknownKeys();
        out.upgrades.push_back(std::make_unique<BaseWeaponUpgrade>(type, std::move(title), std::move(stages)));
    }
}

}  // namespace Kelvarin::Upgrades
