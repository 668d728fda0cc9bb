#pragma once
// A price in one currency (the revive offer's, for one). The wallet operations on it belong to the
// currencies controller.
#include "engine/content/JsonReader.h"
#include "game/level/LevelEnums.h"

namespace Kelvarin::LevelSystem {

struct CurrencyPrice {
    CurrencyType currencyType = CurrencyType::Coin;
    int price = 0;
};

// {"currencyType": "Coin", "price": 200}
inline void ReadJson(const Engine::JsonReader& reader, CurrencyPrice& out) {
    out.currencyType = reader.Optional<CurrencyType>("currencyType", CurrencyType::Coin);
    out.price = reader.Required<int>("price", {0, 1'000'000'000});
}

}  // namespace Kelvarin::LevelSystem
