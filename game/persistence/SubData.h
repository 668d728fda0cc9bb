#pragma once
// Base of the game-data value handles: one preference key each, read through to the store on
// every get and written through on every set. All handles share the one store bound by
// GameData::Initialise; without it they read their defaults and write nothing (logged once).
#include "engine/storage/Preferences.h"

#include <string>

namespace Game::GameData {

class SubData {
public:
    explicit SubData(std::string key) : name(std::move(key)) {}
    virtual ~SubData() = default;
    SubData(const SubData&) = delete;
    SubData& operator=(const SubData&) = delete;

    // The preference key.
    [[nodiscard]] const std::string& Name() const { return name; }

    static void BindStore(Engine::Preferences* store);
    [[nodiscard]] static Engine::Preferences* BoundStore();

protected:
    // The bound store; null after logging (once until the next bind) that there is none.
    [[nodiscard]] Engine::Preferences* Store() const;

private:
    std::string name;
};

}  // namespace Game::GameData
