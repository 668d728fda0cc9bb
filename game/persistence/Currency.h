#pragma once
// One currency the player owns (coins): its designer data, the pool of its dropped model, and its
// amount kept in the save record "currency:<type value>". The currencies controller attaches the
// record and raises OnCurrencyChanged; the amount is read and written through the record only.
#include "engine/content/JsonReader.h"
#include "engine/core/Event.h"
#include "game/level/LevelEnums.h"
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

#include <limits>
#include <memory>
#include <string>

namespace Engine {
class ObjectPool;
}

namespace Kelvarin {

// The flying-coins effect's settings of one currency.
struct FloatingCloudSettings {
    bool addToCloud = false;
    float radius = 200.0f;
    std::string specialElementTemplate;  // "" = the default element
    std::string appearAudioClip;
    std::string collectAudioClip;
};

class Currency final {
public:
    // The saved amount.
    class Save final : public ISaveObject {
    public:
        int amount = 0;
        [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"amount", amount}}; }
        void FromJson(const nlohmann::ordered_json& json) override {
            amount = SavedInt(json, "amount", amount, &saturated);
            if (amount > MaxAmount) {
                amount = MaxAmount;
                saturated = true;
            }
        }
        void CheckRanges(SaveRecordCheck& check) const override {
            if (amount < 0) check.Broken(fmt::format("amount {} is negative", amount));
            if (saturated) check.Adjusted(fmt::format("amount is beyond the largest wallet, {}", MaxAmount));
        }

    private:
        bool saturated = false;  // the stored amount was beyond MaxAmount (not stored)
    };

    // The largest wallet the game can show ("2.15B"): every amount lies at or below it.
    static constexpr int MaxAmount = std::numeric_limits<int>::max();

    // --- designer data
    std::string model;  // object template of a dropped piece
    LevelSystem::CurrencyType currencyType = LevelSystem::CurrencyType::Coin;
    std::string icon;
    bool displayAlways = false;
    FloatingCloudSettings floatingCloud;

    Currency();
    ~Currency();
    Currency(Currency&&) noexcept;
    Currency& operator=(Currency&&) noexcept;
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    // "currency:0" for coins.
    [[nodiscard]] static std::string SaveName(LevelSystem::CurrencyType type);

    [[nodiscard]] int Amount() const { return save->amount; }
    void SetAmount(int value) { save->amount = value; }
    [[nodiscard]] std::string AmountFormatted() const;
    // Attaches the saved record; null keeps the amount on a record of its own (no save system).
    void SetSave(Save* record) { save = record != nullptr ? record : ownSave.get(); }

    // Creates the pool of `model` named after the type's name (initial size 0, growing). Needs a
    // current runtime; the model is built through the current content library.
    void CreatePool();
    // Null before CreatePool.
    [[nodiscard]] Engine::ObjectPool* Pool() const { return pool.get(); }

    // (the currency, the change: +added, -subtracted, 0 for a Set)
    Engine::Event<Currency&, int> OnCurrencyChanged;

private:
    std::unique_ptr<Save> ownSave;
    Save* save = nullptr;
    std::unique_ptr<Engine::ObjectPool> pool;
};

// {"model": "Pickup_Coin", "currencyType": "Coin", "icon": "coin", "displayAlways": true,
//  "floatingCloud": {"addToCloud": true, "radius": 200, "specialElementTemplate": "",
//                    "appearAudioClip": "coinAppear", "collectAudioClip": "coinCollect"}}
void ReadJson(const Engine::JsonReader& reader, FloatingCloudSettings& out);
void ReadJson(const Engine::JsonReader& reader, Currency& out);

}  // namespace Kelvarin
