#pragma once
// The saved state of one tutorial: save record "TUTORIAL:<TutorialID member name>", e.g.
// "TUTORIAL:CharacterUpgrade". Its tutorial asks for it once and changes it in place.
#include "game/core/TutorialID.h"
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

#include <string>

namespace Kelvarin {

class TutorialBaseSave final : public ISaveObject {
public:
    [[nodiscard]] static std::string UniqueName(TutorialID id) { return "TUTORIAL:" + std::string(TutorialIDName(id)); }

    bool isActive = false;
    bool isFinished = false;
    int progress = 0;

    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"isActive", isActive}, {"isFinished", isFinished}, {"progress", progress}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        isActive = json.value("isActive", isActive);
        isFinished = json.value("isFinished", isFinished);
        progress = SavedInt(json, "progress", progress);
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (progress < 0) check.Broken(fmt::format("progress {} is negative", progress));
    }
};

}  // namespace Kelvarin
