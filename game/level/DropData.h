#pragma once
// One drop: coins, weapon cards or a heal. Designer data inside a level's reward list, and also
// made at run time when rewards are split.
#include "engine/content/JsonReader.h"
#include "game/character/WeaponType.h"
#include "game/level/LevelEnums.h"

namespace Kelvarin::LevelSystem {

struct DropData {
    DropableItemType dropType = DropableItemType::None;
    CurrencyType currencyType = CurrencyType::Coin;      // for Currency drops
    Strandfire::WeaponType cardType = Strandfire::WeaponType::Dummy;  // for WeaponCard drops
    int amount = 0;  // coins, or number of cards

    DropData() = default;
    DropData(DropableItemType type, CurrencyType currency, Strandfire::WeaponType card, int dropAmount)
        : dropType(type), currencyType(currency), cardType(card), amount(dropAmount) {}

    // A coin drop: the kind a level's coin entry is.
    [[nodiscard]] bool IsCoin() const { return dropType == DropableItemType::Currency && currencyType == CurrencyType::Coin; }
    [[nodiscard]] DropData Clone() const { return *this; }
};

// {"dropType": "Currency", "currencyType": "Coin", "cardType": "Minigun", "amount": 120};
// currencyType and cardType are optional.
void ReadJson(const Engine::JsonReader& reader, DropData& out);

}  // namespace Kelvarin::LevelSystem
