#pragma once
// One stage of an upgrade track (designer data): what it costs to reach it and its picture.
#include "engine/content/JsonReader.h"
#include "game/level/LevelEnums.h"

#include <string>

namespace Kelvarin::Upgrades {

struct BaseUpgradeStage {
    int price = 0;
    LevelSystem::CurrencyType currencyType = LevelSystem::CurrencyType::Coin;
    std::string previewSprite;
};

// The base fields of a stage object: {"price": 300, "currencyType": "Coin", "previewSprite": ".."}.
// Stage types that add fields read these first.
void ReadBaseStageFields(const Engine::JsonReader& reader, BaseUpgradeStage& out);

inline void ReadJson(const Engine::JsonReader& reader, BaseUpgradeStage& out) { ReadBaseStageFields(reader, out); }

}  // namespace Kelvarin::Upgrades
