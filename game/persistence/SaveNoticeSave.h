#pragma once
// The notice the player is owed about the last load of the save (restored from the good copy, or
// progress reset), kept in the save itself until the main menu has shown it (save record
// "SaveNotice"). Its value is a SaveLoadIncident.
#include "game/persistence/GlobalSave.h"
#include "game/persistence/ISaveObject.h"

namespace Kelvarin {

class SaveNoticeSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "SaveNotice";

    int pendingNotice = 0;  // SaveLoadIncident; 0 = nothing to tell

    [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"pendingNotice", pendingNotice}}; }
    void FromJson(const nlohmann::ordered_json& json) override {
        pendingNotice = SavedInt(json, "pendingNotice", pendingNotice);
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (pendingNotice < 0 || pendingNotice > static_cast<int>(SaveLoadIncident::ProgressReset)) {
            check.Broken("pendingNotice is no load incident");
        }
    }
};

}  // namespace Kelvarin
