#pragma once
// The campaign position: the level to play next. Save record "level"; the level controller owns
// the one instance and advances it when a level is completed.
#include "game/persistence/ISaveObject.h"

namespace Kelvarin::LevelSystem {

class LevelSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "level";

    int WorldIndex = 0;  // 0-based world of the level to play next
    int LevelIndex = 0;  // 0-based level within that world
    int LastCompletedLevelCoinBalance = 0;  // stored, never read by the game

    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"WorldIndex", WorldIndex},
                {"LevelIndex", LevelIndex},
                {"LastCompletedLevelCoinBalance", LastCompletedLevelCoinBalance}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        // Fields a file does not hold keep their defaults: older saves stay readable.
        WorldIndex = json.value("WorldIndex", WorldIndex);
        LevelIndex = json.value("LevelIndex", LevelIndex);
        LastCompletedLevelCoinBalance = json.value("LastCompletedLevelCoinBalance", LastCompletedLevelCoinBalance);
    }
};

}  // namespace Kelvarin::LevelSystem
