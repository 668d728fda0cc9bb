#pragma once
// The currencies of the game (data/Settings/Currencies.json): designer data, read once.
#include "engine/content/JsonReader.h"
#include "game/persistence/Currency.h"

#include <vector>

namespace Kelvarin {

struct CurrenciesDatabase {
    std::vector<Currency> currencies;
};

// {"currencies": [ {currency}, ... ]}
void ReadJson(const Engine::JsonReader& reader, CurrenciesDatabase& out);

}  // namespace Kelvarin
