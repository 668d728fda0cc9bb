#pragma once
// CurrenciesController: the player's wallet, class-wide. Each currency's amount lives in its save
// record ("currency:0" for coins); every change notes a save change and raises the currency's
// OnCurrencyChanged with the difference (0 for Set). Nothing here checks for negative results or
// overflow: callers test HasAmount before spending.
//
// The component sits on the game controller's object and is initialised first of all the
// subsystem controllers. Reset() (a new game scene, every test) forgets everything, the
// callbacks included. Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "game/level/LevelEnums.h"
#include "game/persistence/CurrenciesDatabase.h"
#include "game/core/IGameSubsystemController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kelvarin {

// Calls into modules above this one, filled by the start-up wiring.
struct CurrenciesLinks {
    // Registers a currency with the flying-coins effect under `name` (the type's name).
    Link<void(const std::string& name, const Currency& currency)> RegisterFloatingCloud{"CurrenciesController", "RegisterFloatingCloud"};
};

class CurrenciesController final : public Engine::Component, public IGameSubsystemController {
public:
    using CurrencyType = LevelSystem::CurrencyType;
    using CurrencyChangeDelegate = std::function<void(Currency& currency, int difference)>;
    using CallbackId = std::uint64_t;


    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Currencies; }
    // Initialises the wallet over this component's database (SetDatabase), or the one loaded
    // with the content when none was set.
    void Initialise() override;
    // Not owned; must outlive the game scene.
    void SetDatabase(CurrenciesDatabase* currenciesDatabase) { database = currenciesDatabase; }

    // Once (a second call does nothing): pools, floating-cloud registration, the type table
    // (a duplicate type is logged and ignored for lookups) and the save records. Then the queued
    // InvokeOrSubcrtibe callbacks run. `currenciesDatabase` must outlive the game scene.
    static void Initialise(CurrenciesDatabase& currenciesDatabase);
    [[nodiscard]] static bool IsInitialised() { return isInitialised; }

    // A type missing from the database logs an error and gives 0 / false / null / no change.
    [[nodiscard]] static int Get(CurrencyType type);
    [[nodiscard]] static bool HasAmount(CurrencyType type, int amount);
    [[nodiscard]] static Currency* GetCurrency(CurrencyType type);
    static void Set(CurrencyType type, int amount);
    static void Add(CurrencyType type, int amount);
    static void Substract(CurrencyType type, int amount);
    // Every currency in database order (empty before Initialise).
    [[nodiscard]] static const std::vector<Currency>& Currencies();

    // A listener on every currency; the id removes it again.
    static CallbackId SubscribeGlobalCallback(CurrencyChangeDelegate callback);
    static void UnsubscribeGlobalCallback(CallbackId id);
    // Now when initialised, otherwise at the end of initialisation.
    static void InvokeOrSubcrtibe(std::function<void()> callback);

    [[nodiscard]] static CurrenciesLinks& Links() { return links; }
    static void Reset();

private:
    static Currency* Lookup(CurrencyType type);
    static void Changed(Currency& currency, int difference);

    CurrenciesDatabase* database = nullptr;

    static inline CurrenciesDatabase* currencies = nullptr;
    static inline std::map<CurrencyType, int> currenciesLink;
    static inline bool isInitialised = false;
    static inline std::vector<std::function<void()>> onModuleInitialised;
    static inline std::vector<std::pair<CallbackId, CurrencyChangeDelegate>> globalCallbacks;
    static inline CallbackId nextCallbackId = 0;
    static inline CurrenciesLinks links;
};

}  // namespace Kelvarin
