/*
 * Keeps the player's currency amounts in class-wide state and finds each one by type through a
 * table of positions in the database. Initialise ties the currencies to their save records and
 * fills that table, then runs the callbacks that waited for it. Reads and writes go through
 * Lookup, so they find nothing until Initialise has run. Set, Add and Substract finish in Changed,
 * which marks the save and then tells the listeners. Reset drops the state, after which Initialise
 * can run again.
 */
#include "game/persistence/CurrenciesController.h"

#include "engine/core/Log.h"
#include "game/persistence/EconomyDatabases.h"
#include "game/persistence/SaveController.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Kelvarin {
namespace {

// A wallet at its largest stays there; the sum is taken wide so it never overflows.
int SaturatedAmount(long long value) {
    // The lower bound is the smallest int, not zero, so 5 minus 8 is stored as -3. At the top,
    // 2147483647 plus 10 stays 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), Currency::MaxAmount));
}

}  // namespace

void CurrenciesController::Initialise() {
    CurrenciesDatabase* source = database != nullptr ? database : EconomyDatabases::Currencies();
    // Returning here leaves isInitialised false, so queued callbacks keep waiting and a later
    // Initialise can still do the work.
    if (source == nullptr) {
        Engine::Log::Error("[Currency Syste]: No currencies database: the wallet stays empty");
        return;
    }
    Initialise(*source);
}

void CurrenciesController::Initialise(CurrenciesDatabase& currenciesDatabase) {
    // A second call is ignored even when it brings a different database; only Reset makes room for
    // another one.
    if (isInitialised) return;
    currencies = &currenciesDatabase;
    for (Currency& currency : currencies->currencies) {
        if (currency.floatingCloud.addToCloud && links.RegisterFloatingCloud) {
            links.RegisterFloatingCloud(std::string(LevelSystem::EnumName(currency.currencyType)), currency);
        }
        currency.CreatePool();
    }
    currenciesLink.clear();
    for (size_t i = 0; i < currencies->currencies.size(); ++i) {
        Currency& currency = currencies->currencies[i];
        if (currenciesLink.contains(currency.currencyType)) {
            Engine::Log::ErrorF("[Currency Syste]: Currency with type {} added to database twice!",
                                LevelSystem::EnumName(currency.currencyType));
        } else {
            // The table holds positions in the vector, so the database must not be reordered or
            // shortened while it is in use. With types A, B, A it holds A at 0 and B at 1.
            currenciesLink.emplace(currency.currencyType, static_cast<int>(i));
        }
        // Done for a duplicate as well, so no entry of the database is left on its own unsaved
        // record.
        currency.SetSave(SaveController::GetSaveObject<Currency::Save>(Currency::SaveName(currency.currencyType)));
    }
    // Set before the callbacks run, so one that calls InvokeOrSubcrtibe is served at once instead
    // of joining a list that is not run again.
    isInitialised = true;
    // A callback may queue another; take the list first.
    std::vector<std::function<void()>> queued = std::exchange(onModuleInitialised, {});
    for (const auto& callback : queued) {
        if (callback) callback();
    }
}

Currency* CurrenciesController::Lookup(CurrencyType type) {
    const auto it = currenciesLink.find(type);
    if (currencies == nullptr || it == currenciesLink.end()) {
        Engine::Log::ErrorF("[Currency Syste]: Currency with type {} is not in the database",
                            static_cast<int>(type));
        return nullptr;
    }
    return &currencies->currencies[static_cast<size_t>(it->second)];
}

int CurrenciesController::Get(CurrencyType type) {
    const Currency* currency = Lookup(type);
    return currency != nullptr ? currency->Amount() : 0;
}

bool CurrenciesController::HasAmount(CurrencyType type, int amount) {
    const Currency* currency = Lookup(type);
    return currency != nullptr && currency->Amount() >= amount;
}

Currency* CurrenciesController::GetCurrency(CurrencyType type) { return Lookup(type); }

void CurrenciesController::Set(CurrencyType type, int amount) {
    Currency* currency = Lookup(type);
    if (currency == nullptr) return;
    Engine::Log::InfoF("Set amount:{0}", amount);
    currency->SetAmount(amount);
    // The difference is 0 whatever the old amount was, so a listener has to read the new amount
    // from the currency.
    Changed(*currency, 0);
}

void CurrenciesController::Add(CurrencyType type, int amount) {
    Currency* currency = Lookup(type);
    if (currency == nullptr) return;
    currency->SetAmount(SaturatedAmount(static_cast<long long>(currency->Amount()) + amount));
    Changed(*currency, amount);
}

void CurrenciesController::Substract(CurrencyType type, int amount) {
    Currency* currency = Lookup(type);
    if (currency == nullptr) return;
    currency->SetAmount(SaturatedAmount(static_cast<long long>(currency->Amount()) - amount));
    Changed(*currency, -amount);
}

// `difference` is the change asked for, not the change after clamping: adding 10 to a wallet 4
// below the maximum raises it by 4 but reports 10.
void CurrenciesController::Changed(Currency& currency, int difference) {
    SaveController::MarkAsSaveIsRequired();
    currency.OnCurrencyChanged.Raise(currency, difference);
    // Copy: a listener may unsubscribe itself or others.
    const auto listeners = globalCallbacks;
    for (const auto& [id, callback] : listeners) {
        // The copy can hold listeners that are already gone, so each id is checked against the
        // live list. If listener 1 removes listener 2, then 2 is skipped in this round; one added
        // during the round first hears the next change.
        const bool stillThere = std::any_of(globalCallbacks.begin(), globalCallbacks.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere && callback) callback(currency, difference);
    }
}

const std::vector<Currency>& CurrenciesController::Currencies() {
    static const std::vector<Currency> none;
    return currencies != nullptr ? currencies->currencies : none;
}

CurrenciesController::CallbackId CurrenciesController::SubscribeGlobalCallback(CurrencyChangeDelegate callback) {
    const CallbackId id = ++nextCallbackId;
    globalCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void CurrenciesController::UnsubscribeGlobalCallback(CallbackId id) {
    std::erase_if(globalCallbacks, [id](const auto& entry) { return entry.first == id; });
}

void CurrenciesController::InvokeOrSubcrtibe(std::function<void()> callback) {
    if (isInitialised) {
        if (callback) callback();
        return;
    }
    onModuleInitialised.push_back(std::move(callback));
}

void CurrenciesController::Reset() {
    if (currencies != nullptr) {
        // The records belong to the save root, which goes with the scene.
        for (Currency& currency : currencies->currencies) {
            // Null moves the currency back to its own record, so Amount stays usable once the save
            // root is gone.
            currency.SetSave(nullptr);
            currency.OnCurrencyChanged.Clear();
        }
    }
    currencies = nullptr;
    currenciesLink.clear();
    isInitialised = false;
    onModuleInitialised.clear();
    globalCallbacks.clear();
    // Numbering starts again at 1, so an id has meaning only until the next Reset.
    nextCallbackId = 0;
    links = {};
}

}  // namespace Kelvarin
