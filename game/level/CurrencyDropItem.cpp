/*
 * Turns a currency drop into a pooled piece by searching the wallet's currencies for the drop's
 * type.
 */
#include "game/level/CurrencyDropItem.h"

#include "engine/pool/ObjectPool.h"
#include "game/persistence/CurrenciesController.h"

namespace Kelvarin::LevelSystem {

Engine::GameObject* CurrencyDropItem::GetDropObject(const DropData& dropData) {
    for (const Currency& currency : CurrenciesController::Currencies()) {
        if (currency.currencyType != dropData.currencyType) continue;
        // The first match decides: without a pool it yields null, and the search stops.
        return currency.Pool() != nullptr ? currency.Pool()->GetPooledObject(false) : nullptr;
    }
    return nullptr;
}

}  // namespace Kelvarin::LevelSystem
