#pragma once
// The saved level of one upgrade track. Save record "upgrades:" + the track type's member name.
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

namespace Kelvarin::Upgrades {

class UpgradeSavableObject final : public ISaveObject {
public:
    int upgradeLevel = 0;  // index of the track's current stage

    [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"upgradeLevel", upgradeLevel}}; }
    void FromJson(const nlohmann::ordered_json& json) override {
        upgradeLevel = SavedInt(json, "upgradeLevel", upgradeLevel);
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (upgradeLevel < 0) check.Broken(fmt::format("upgradeLevel {} is negative", upgradeLevel));
    }
};

}  // namespace Kelvarin::Upgrades
