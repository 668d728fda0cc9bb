#pragma once
// A bool game-data value, stored as a preference integer: 1 for true, 0 for false. Only a stored
// 1 reads true.
#include "engine/core/Event.h"
#include "game/persistence/SubData.h"

namespace Game::GameData {

class SubDataBool : public SubData {
public:
    SubDataBool(std::string key, bool defaultVal) : SubData(std::move(key)), defaultValue(defaultVal) {}

    [[nodiscard]] bool Value() const;
    // Stores 1 or 0, then raises onChange(value).
    void SetValue(bool value);
    [[nodiscard]] bool DefaultValue() const { return defaultValue; }

    Engine::Event<bool> onChange;

private:
    bool defaultValue;
};

}  // namespace Game::GameData
