#pragma once
// The campaign position: the level to play next. Save record "level"; the level controller owns
// the one instance and advances it when a level is completed.
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

#include <vector>

namespace Kelvarin::LevelSystem {

class LevelSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "level";

    int WorldIndex = 0;  // 0-based world of the level to play next
    int LevelIndex = 0;  // 0-based level within that world
    int LastCompletedLevelCoinBalance = 0;  // stored, never read by the game

    // Saved world indices past this one are never reached: the campaign offers no classic level
    // there (the menu greys its button out), so no completion moves the position further.
    static constexpr int CampaignWorldLimit = 10;

    // The campaign as loaded, for the range check of a stored position: the level count of each
    // world in play order (worlds past the end wrap, as the database does). Empty until the
    // level content is loaded; then only negative indices are caught.
    static inline std::vector<int> campaignLevelCounts;

    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"WorldIndex", WorldIndex},
                {"LevelIndex", LevelIndex},
                {"LastCompletedLevelCoinBalance", LastCompletedLevelCoinBalance}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        // Fields a file does not hold keep their defaults: older saves stay readable.
        WorldIndex = SavedInt(json, "WorldIndex", WorldIndex);
        LevelIndex = SavedInt(json, "LevelIndex", LevelIndex);
        LastCompletedLevelCoinBalance = SavedInt(json, "LastCompletedLevelCoinBalance", LastCompletedLevelCoinBalance);
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (WorldIndex < 0 || WorldIndex > CampaignWorldLimit) {
            check.Broken(fmt::format("WorldIndex {} is outside the campaign (0 to {})", WorldIndex, CampaignWorldLimit));
        }
        if (LevelIndex < 0) check.Broken(fmt::format("LevelIndex {} is negative", LevelIndex));
        if (WorldIndex >= 0 && LevelIndex >= 0 && !campaignLevelCounts.empty()) {
            const int levels = campaignLevelCounts[static_cast<size_t>(WorldIndex) % campaignLevelCounts.size()];
            if (LevelIndex >= levels) {
                check.Broken(fmt::format("LevelIndex {} is past the {} levels of world {}", LevelIndex, levels, WorldIndex));
            }
        }
    }
};

}  // namespace Kelvarin::LevelSystem
