#pragma once
// Every upgrade track of the game (designer data, data/Weapons/Upgrades.json). All tracks are
// weapon tracks:
//   {"upgrades": [{"upgradeType": "Minigun", "title": "Minigun", "upgrades": [stage, ...]}, ...]}
#include "game/character/WeaponUpgrade.h"

#include <memory>
#include <vector>

namespace Kelvarin::Upgrades {

class UpgradesDatabase final {
public:
    using TrackList = std::vector<std::unique_ptr<BaseUpgrade>>;

    UpgradesDatabase() = default;
    explicit UpgradesDatabase(TrackList tracks) : upgrades(std::move(tracks)) {}
    UpgradesDatabase(UpgradesDatabase&&) noexcept = default;
    UpgradesDatabase& operator=(UpgradesDatabase&&) noexcept = default;

    [[nodiscard]] const TrackList& Upgrades() const { return upgrades; }

private:
    friend void ReadJson(const Engine::JsonReader& reader, UpgradesDatabase& out);
    TrackList upgrades;
};

void ReadJson(const Engine::JsonReader& reader, UpgradesDatabase& out);

}  // namespace Kelvarin::Upgrades
