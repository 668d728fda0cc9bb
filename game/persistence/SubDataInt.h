#pragma once
// A 32-bit integer game-data value, stored as a preference integer.
#include "engine/core/Event.h"
#include "game/persistence/SubData.h"

namespace Game::GameData {

class SubDataInt final : public SubData {
public:
    SubDataInt(std::string key, int defaultVal) : SubData(std::move(key)), defaultValue(defaultVal) {}

    // The stored integer, or the default when the key is absent.
    [[nodiscard]] int Value() const;
    // Stores, then raises onChange(value).
    void SetValue(int value);
    [[nodiscard]] int DefaultValue() const { return defaultValue; }

    Engine::Event<int> onChange;

private:
    int defaultValue;
};

}  // namespace Game::GameData
