#pragma once
// A 64-bit integer game-data value, stored as a preference text of decimal digits (the store's
// integers are 32-bit).
#include "engine/core/Event.h"
#include "game/persistence/SubData.h"

#include <cstdint>

namespace Game::GameData {

class SubDataLong final : public SubData {
public:
    SubDataLong(std::string key, std::int64_t defaultVal) : SubData(std::move(key)), defaultValue(defaultVal) {}

    // The stored text parsed; the default's text when the key is absent. A text that is not a
    // decimal number is logged and reads as the default.
    [[nodiscard]] std::int64_t Value() const;
    // Stores the decimal text, then raises onChange(value).
    void SetValue(std::int64_t value);
    [[nodiscard]] std::int64_t DefaultValue() const { return defaultValue; }

    Engine::Event<std::int64_t> onChange;

private:
    std::int64_t defaultValue;
};

}  // namespace Game::GameData
