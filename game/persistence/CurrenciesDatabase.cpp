/*
 * Refills the list in file order, dropping what it held before and leaving out an element whose
 * read fails.
 */
#include "game/persistence/CurrenciesDatabase.h"

namespace Kelvarin {

void ReadJson(const Engine::JsonReader& reader, CurrenciesDatabase& out) {
    out.currencies.clear();
    for (const Engine::JsonReader& element : reader.Array("currencies")) {
        Currency currency;
        if (element.Read(currency)) out.currencies.push_back(std::move(currency));
    }
}

}  // namespace Kelvarin
