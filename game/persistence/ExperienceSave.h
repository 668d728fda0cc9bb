/*
 * Carries the level and points to and from JSON; after FromJson, CheckRanges decides whether the
 * decoded values are usable or the record must be replaced.
 */
#pragma once
// The saved experience level and points (save record "Experience").
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

namespace Kelvarin {

class ExperienceSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "Experience";

    // A fresh record has to pass CheckRanges itself, so levels start at 1, not 0.
    int currentLevel = 1;
    int currentExperiencePoints = 0;

    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"currentLevel", currentLevel}, {"currentExperiencePoints", currentExperiencePoints}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        currentLevel = SavedInt(json, "currentLevel", currentLevel);
        currentExperiencePoints = SavedInt(json, "currentExperiencePoints", currentExperiencePoints);
    }
    // Reports bad values without correcting them: a stored level of 0 breaks the whole record,
    // points included. Large totals pass, as no upper bound is tested.
    void CheckRanges(SaveRecordCheck& check) const override {
        if (currentLevel < 1) check.Broken(fmt::format("currentLevel {} is below 1", currentLevel));
        if (currentExperiencePoints < 0) {
            check.Broken(fmt::format("currentExperiencePoints {} is negative", currentExperiencePoints));
        }
    }
};

}  // namespace Kelvarin
