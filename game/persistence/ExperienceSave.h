/*
 * Holds the player's level and points as a save record and converts them to and from JSON.
 */
#pragma once
// The saved experience level and points (save record "Experience").
#include "game/persistence/ISaveObject.h"

namespace Kelvarin {

class ExperienceSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "Experience";

    int currentLevel = 1;
    int currentExperiencePoints = 0;

    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"currentLevel", currentLevel}, {"currentExperiencePoints", currentExperiencePoints}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        // A missing key keeps the value already held; a value of the wrong type throws, as
        // ISaveObject allows.
        currentLevel = json.value("currentLevel", currentLevel);
        currentExperiencePoints = json.value("currentExperiencePoints", currentExperiencePoints);
    }
};

}  // namespace Kelvarin
